// Engine path <-> host path, with the case-insensitive folder cache.
#include "platform/fs/HostPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/text/Cp932LeadByte.h"
#include "platform/text/Cp932Variants.h"
#include "platform/text/HostNameText.h"

namespace {

// Names a game writes match whatever their letter case, and either character of a code page 932
// code that two share ("〜" U+301C and "～" U+FF5E for 0x8160).
std::string FoldCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    FoldCp932SharedCodes(folded);
    return folded;
}

// One folder's entries by folded name; several entries may fold alike on Linux.
using FolderListing = std::unordered_map<std::string, std::vector<std::string>>;

// Which folder, and its modification time, as stat gave them before a scan.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};

    bool operator==(const FolderStamp& other) const
    {
        return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// File systems stamp times in steps of up to 2 s (FAT); a change made later than that
// after the stamp always moves it. A listing scanned sooner may miss a change that kept
// the stamp, so its misses are not trusted.
constexpr time_t kStampStepSeconds = 2;

struct CachedFolder {
    FolderListing listing;
    FolderStamp stamp;
    bool settled = false;  // scanned more than a stamp step after the last change
};

class FolderCache {
public:
    // The entry of folder matching name: the exact spelling when present, else the first
    // that folds alike. A miss costs one stat of the folder: the listing is scanned again
    // only when the folder changed since (its modification time, or another folder in its
    // place) or when the listing was made too soon after a change to be sure of.
    bool Find(const std::string& folder, const std::string& name, std::string& actual)
    {
        std::lock_guard lock(m_Lock);
        auto it = m_Folders.find(folder);
        if (it != m_Folders.end() && Pick(it->second.listing, name, actual))
            return true;
        FolderStamp stamp;
        if (!Stamp(folder, stamp)) {
            if (it != m_Folders.end())
                m_Folders.erase(it);
            return false;
        }
        if (it != m_Folders.end() && it->second.settled && it->second.stamp == stamp)
            return false;  // unchanged since the scan: the miss stands
        CachedFolder cached;
        if (!Scan(folder, cached.listing)) {
            if (it != m_Folders.end())
                m_Folders.erase(it);
            return false;
        }
        cached.stamp = stamp;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        cached.settled = now.tv_sec - stamp.modified.tv_sec > kStampStepSeconds;
        const bool found = Pick(cached.listing, name, actual);
        m_Folders[folder] = std::move(cached);
        return found;
    }

    void Added(const std::string& folder, const std::string& name)
    {
        std::lock_guard lock(m_Lock);
        auto it = m_Folders.find(folder);
        if (it == m_Folders.end())
            return;  // scanned on first use
        auto& spellings = it->second.listing[FoldCase(name)];
        for (const auto& s : spellings)
            if (s == name)
                return;
        spellings.insert(spellings.begin(), name);
    }

    void Removed(const std::string& folder, const std::string& name)
    {
        std::lock_guard lock(m_Lock);
        auto it = m_Folders.find(folder);
        if (it == m_Folders.end())
            return;
        auto& listing = it->second.listing;
        auto entry = listing.find(FoldCase(name));
        if (entry == listing.end())
            return;
        std::erase(entry->second, name);
        if (entry->second.empty())
            listing.erase(entry);
        // A removed folder takes its own listing (and those below) out of the cache.
        std::string prefix = (folder == "/" ? folder : folder + "/") + name;
        for (auto f = m_Folders.begin(); f != m_Folders.end();) {
            if (f->first == prefix || f->first.starts_with(prefix + "/"))
                f = m_Folders.erase(f);
            else
                ++f;
        }
    }

    void Clear()
    {
        std::lock_guard lock(m_Lock);
        m_Folders.clear();
    }

private:
    static bool Pick(const FolderListing& listing, const std::string& name, std::string& actual)
    {
        auto it = listing.find(FoldCase(name));
        if (it == listing.end() || it->second.empty())
            return false;
        for (const auto& s : it->second) {
            if (s == name) {
                actual = s;
                return true;
            }
        }
        actual = it->second.front();
        return true;
    }

    static bool Stamp(const std::string& folder, FolderStamp& stamp)
    {
        struct stat st {};
        if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.modified = st.st_mtim;
        return true;
    }

    static bool Scan(const std::string& folder, FolderListing& listing)
    {
        DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
        if (!dir)
            return false;
        while (dirent* e = readdir(dir)) {
            std::string_view n = e->d_name;
            if (n == "." || n == "..")
                continue;
            listing[FoldCase(n)].emplace_back(n);
        }
        closedir(dir);
        return true;
    }

    std::mutex m_Lock;
    std::unordered_map<std::string, CachedFolder> m_Folders;
};

FolderCache& Cache()
{
    static FolderCache cache;
    return cache;
}

// The folders the host named (the working folder, the program's, HOME, XDG_DATA_HOME, a tool's
// argument): the host's own spelling, which is never looked up in another letter case or code,
// so a missing one is made as the host spelt it, never found as somebody else's twin. Kept by
// their engine components (joined with "\\", whatever the drive letter) and by their host path.
class HostGivenFolders {
public:
    void Add(const std::vector<std::string>& engineParts, const std::vector<std::string_view>& hostNames,
             std::size_t count)
    {
        std::lock_guard lock(m_Lock);
        std::string engineKey, hostKey;
        for (std::size_t i = 0; i < count; ++i) {
            engineKey.append("\\").append(engineParts[i]);
            hostKey.append("/").append(hostNames[i]);
            m_EngineKeys.insert(engineKey);
            m_HostKeys.insert(hostKey);
        }
    }

    // How many leading components the host gave.
    std::size_t GivenCount(const std::vector<std::string>& parts)
    {
        std::lock_guard lock(m_Lock);
        std::size_t given = 0;
        std::string key;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            key.append("\\").append(parts[i]);
            if (m_EngineKeys.contains(key))
                given = i + 1;
        }
        return given;
    }

    bool IsGiven(const std::string& hostPath)
    {
        std::lock_guard lock(m_Lock);
        return m_HostKeys.contains(hostPath);
    }

private:
    std::mutex m_Lock;
    std::unordered_set<std::string> m_EngineKeys;
    std::unordered_set<std::string> m_HostKeys;
};

HostGivenFolders& GivenFolders()
{
    static HostGivenFolders folders;
    return folders;
}

// Splits a host path into its folder and last name ("" folder for a relative bare name).
void SplitHostPath(const std::string& hostPath, std::string& folder, std::string& name)
{
    auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = hostPath;
    } else {
        folder = slash == 0 ? "/" : hostPath.substr(0, slash);
        name = hostPath.substr(slash + 1);
    }
}

} // namespace

bool EngineToHostPath(std::string_view enginePath, std::string& hostPath)
{
    hostPath.clear();
    std::size_t pos = 0;
    bool absolute = false;
    auto isSep = [](char c) { return c == '\\' || c == '/'; };
    if (enginePath.size() >= 2 && isSep(enginePath[0]) && isSep(enginePath[1])) {
        absolute = true;  // "\\srv\share\x" -> "/srv/share/x"
        pos = 2;
    } else if (enginePath.size() >= 2 && enginePath[1] == ':' &&
               ((enginePath[0] >= 'A' && enginePath[0] <= 'Z') || (enginePath[0] >= 'a' && enginePath[0] <= 'z'))) {
        absolute = true;  // any drive-like root is "/"
        pos = 2;
    } else if (!enginePath.empty() && isSep(enginePath[0])) {
        absolute = true;
    }

    // Components, split double-byte aware: a trail byte 0x5C is not a separator. The engine's
    // own "." and ".." are steps along the text, as the game's paths mean them; a host folder's
    // dots are kept host bytes, which the walk resolves as the system does.
    std::vector<std::string> parts;
    std::string current;
    auto flush = [&]() {
        if (current.empty() || current == ".") {
        } else if (current == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back("..");
        } else {
            parts.push_back(current);
        }
        current.clear();
    };
    for (std::size_t i = pos; i < enginePath.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(enginePath[i]);
        if (IsCp932LeadByte(c) && i + 1 < enginePath.size()) {
            current += enginePath[i];
            current += enginePath[++i];
        } else if (isSep(static_cast<char>(c))) {
            flush();
        } else {
            current += static_cast<char>(c);
        }
    }
    flush();

    const std::size_t given = absolute ? GivenFolders().GivenCount(parts) : 0;
    std::string result = absolute ? "/" : "";
    bool folderExists = true;  // once a folder is missing, later names keep their spelling
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string name;
        if (!EngineTextToHostName(parts[i], name))
            return false;
        if (i >= given && name != ".." && name != "." && folderExists) {
            std::string actual;
            if (Cache().Find(result, name, actual))  // result: "/", "/a/b", "" or "a/b"
                name = actual;
            else
                folderExists = false;
        }
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += name;
    }
    if (result.empty())
        result.push_back('.');  // the working folder itself
    hostPath = std::move(result);
    return true;
}

bool HostToEnginePath(std::string_view hostPath, std::string& enginePath)
{
    enginePath.clear();
    if (hostPath.find('\0') != std::string_view::npos)
        return false;
    if (hostPath.empty())
        return true;
    const bool absolute = hostPath.front() == '/';
    const bool folder = hostPath.back() == '/';
    // Each name keeps the host's bytes ("¥", "〜", a byte that is not UTF-8 alike), and a ".."
    // the host wrote stays for the walk to resolve.
    const std::vector<std::string_view> names = HostPathNames(hostPath);
    std::vector<std::string> parts;
    for (const std::string_view name : names)
        parts.push_back(HostNameToEngineText(name));
    std::string converted = absolute ? "Z:\\" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            converted += '\\';
        converted += parts[i];
    }
    if (folder && !parts.empty())
        converted += '\\';
    if (!absolute && converted.empty())
        converted = folder ? ".\\" : ".";
    // What the host named is its own spelling: every folder of it, and the last name too when the
    // path names a folder.
    if (absolute)
        GivenFolders().Add(parts, names, folder ? parts.size() : parts.size() - (parts.empty() ? 0 : 1));
    enginePath = std::move(converted);
    return true;
}

std::vector<std::string_view> HostPathNames(std::string_view hostPath)
{
    std::vector<std::string_view> names;
    for (std::size_t start = 0; start <= hostPath.size();) {
        std::size_t slash = hostPath.find('/', start);
        if (slash == std::string_view::npos)
            slash = hostPath.size();
        const std::string_view name = hostPath.substr(start, slash - start);
        if (!name.empty() && name != ".")
            names.push_back(name);
        start = slash + 1;
    }
    return names;
}

bool FindHostNameSpelling(const std::string& folderHostPath, const std::string& name, std::string& actual)
{
    const std::string path = folderHostPath == "/" ? "/" + name : folderHostPath + "/" + name;
    if (GivenFolders().IsGiven(path))
        return false;  // the host's own spelling stands
    return Cache().Find(folderHostPath, name, actual);
}

void NoteHostPathCreated(const std::string& hostPath)
{
    std::string folder, name;
    SplitHostPath(hostPath, folder, name);
    Cache().Added(folder, name);
}

void NoteHostPathRemoved(const std::string& hostPath)
{
    std::string folder, name;
    SplitHostPath(hostPath, folder, name);
    Cache().Removed(folder, name);
}

void ClearHostPathCache()
{
    Cache().Clear();
}
