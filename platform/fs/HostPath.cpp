// Engine path <-> host path, with the case-insensitive folder cache.
#include "platform/fs/HostPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/Cp932LeadByte.h"
#include "platform/text/Cp932Text.h"

namespace {

std::string FoldCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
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

    // Components, split double-byte aware: a trail byte 0x5C is not a separator.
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

    std::string result = absolute ? "/" : "";
    bool folderExists = true;  // once a folder is missing, later names keep their spelling
    for (const auto& part : parts) {
        std::string name;
        if (!Cp932ToUtf8(part, name))
            return false;
        if (name.find('\0') != std::string::npos)
            return false;
        if (name != ".." && folderExists) {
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
    // A host name holding "\" would read as two components inside the engine.
    if (hostPath.find('\\') != std::string_view::npos)
        return false;
    std::string converted;
    if (!Utf8ToCp932(hostPath, converted))
        return false;
    // CP932 trail bytes start at 0x40, so every 0x2F byte is a real "/".
    for (char& c : converted)
        if (c == '/')
            c = '\\';
    if (!converted.empty() && converted[0] == '\\')
        enginePath = "Z:" + converted;
    else
        enginePath = std::move(converted);
    return true;
}

bool FindHostNameSpelling(const std::string& folderHostPath, const std::string& name, std::string& actual)
{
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
