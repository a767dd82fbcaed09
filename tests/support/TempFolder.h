/*
 * Makes a uniquely named folder under the system temp directory when built and deletes it with all
 * its contents when destroyed, so each test works on its own files. Names inside it map to host
 * paths, to engine paths through HostToEnginePath, and to whole-file reads and writes. Copying is
 * deleted so only one object removes the folder.
 */
#pragma once
// A fresh host folder per test, removed afterwards, with engine-path helpers.
#include "platform/fs/HostPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/qls-test-XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's own writable
        // buffer.
        m_Host = mkdtemp(pattern.data());
    }
    ~CTempFolder()
    {
        std::error_code error;
        // The folder's owner rights come back first, so a test that took them away does not stop
        // remove_all; the error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(m_Host, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(m_Host, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Host() const { return m_Host; }
    std::string Host(const std::string& name) const { return m_Host + "/" + name; }
    // Engine form of a name in the folder.
    std::string Engine(const std::string& name = {}) const
    {
        std::string engine;
        // With the default empty name the host path ends in a slash, giving the engine form of the
        // folder itself.
        HostToEnginePath(m_Host + "/" + name, engine);
        return engine;
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so a Read right after sees the
        // bytes.
        std::ofstream(Host(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_Host;
};
