#pragma once
// Walks the files below a folder (engine paths), depth first, each folder's entries sorted
// by name so that walks, and the archives built from them, are reproducible. Folders are
// never returned; hidden files are. Each file has two engine paths: its code page 932 spelling
// (what an archive stores) and one that names that very file on the host (what is read), since
// the spelling also finds a twin of another letter case or shared code.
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

    // 0: path holds folder + "\" + the next file's relative path (GetExactPath() the path that
    // names that file); 1: the walk is over; 2: a name has no code page 932 form (GetBadName()
    // gives its host spelling); 3: two names of one folder have one code page 932 spelling
    // ("x〜" U+301C and "x～" U+FF5E are both 0x8160; GetBadName() and GetTwinName() give their
    // host spellings); 4: a folder cannot be listed (its mode, gone during the walk, an I/O
    // error: GetBadName() gives its host path, GetListError() the system's errno), so its files
    // would be missing. After 2, 3 or 4 the walk is over.
    int Next(std::string& path);
    void Close();
    const std::string& GetBadName() const { return m_BadName; }
    const std::string& GetTwinName() const { return m_TwinName; }
    int GetListError() const { return m_ListError; }
    const std::string& GetExactPath() const { return m_ExactPath; }

private:
    struct Item {
        std::string name;       // code page 932
        std::string exactName;  // engine text of its host name
        bool folder;
    };

    int List();  // fills m_Items: 0, or Next's 2, 3 or 4

    std::string m_Folder;
    std::string m_ExactFolder;  // m_Folder's path that names this very folder
    std::string m_Pattern = "*.*";
    bool m_Recursive = true;
    bool m_Started = false;
    std::vector<Item> m_Items;
    std::size_t m_Next = 0;
    std::unique_ptr<CFindFile> m_Sub;  // walker of the subfolder being walked
    std::string m_BadName;
    std::string m_TwinName;
    int m_ListError = 0;
    std::string m_ExactPath;
};
