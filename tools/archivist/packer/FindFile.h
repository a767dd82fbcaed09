#pragma once
// Walks the files below a folder (engine paths), depth first, each folder's entries sorted
// by name so that walks, and the archives built from them, are reproducible. Folders are
// never returned; hidden files are.
#include <memory>
#include <string>
#include <vector>

class CFindFile {
public:
    CFindFile() = default;
    ~CFindFile() = default;
    CFindFile(const CFindFile&) = delete;
    CFindFile& operator=(const CFindFile&) = delete;

    // The folder to walk; a trailing "\" or "/" is removed.
    void SetFolder(const std::string& folder);
    // The name pattern (default "*.*"); ends any walk in progress.
    void SetPattern(const std::string& pattern);
    void SetRecursive(bool on) { m_Recursive = on; }

    // 0: path holds folder + "\" + the next file's relative path; 1: the walk is over;
    // 2: a name has no code page 932 form (GetBadName() gives its host spelling); the walk
    // is over.
    int Next(std::string& path);
    void Close();
    const std::string& GetBadName() const { return m_BadName; }

private:
    struct Item {
        std::string name;  // code page 932
        bool folder;
    };

    bool List();  // fills m_Items; false when a name has no code page 932 form

    std::string m_Folder;
    std::string m_Pattern = "*.*";
    bool m_Recursive = true;
    bool m_Started = false;
    std::vector<Item> m_Items;
    std::size_t m_Next = 0;
    std::unique_ptr<CFindFile> m_Sub;  // walker of the subfolder being walked
    std::string m_BadName;
};
