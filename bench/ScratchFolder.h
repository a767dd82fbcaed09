#pragma once
// The scratch folder of one benchmark run: a fresh name under the temporary folder (two
// runs at once never share one), removed with everything in it when the program ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

private:
    std::filesystem::path m_Path;
};
