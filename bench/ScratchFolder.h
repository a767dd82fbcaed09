#pragma once
// The scratch folder of one benchmark run: a fresh name under the temporary folder (two
// runs at once never share one), removed with everything in it when the program ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fs/HostPath.h"

class CBenchScratchFolder {
public:
    explicit CBenchScratchFolder(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_Path = pattern;
    }
    ~CBenchScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    CBenchScratchFolder(const CBenchScratchFolder&) = delete;
    CBenchScratchFolder& operator=(const CBenchScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // A name in the folder, as the host and as the engine write it.
    std::string Host(const std::string& name) const { return m_Path.string() + "/" + name; }
    std::string Engine(const std::string& name) const
    {
        std::string engine;
        HostToEnginePath(Host(name), engine);
        return engine;
    }

private:
    std::filesystem::path m_Path;
};
