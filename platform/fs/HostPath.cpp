// Engine path <-> host path, with the case-insensitive folder cache.
#include "platform/fs/HostPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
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

bool DiffersInLetterCaseOnly(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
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
    // The entry of folder matching name (Pick). A miss costs one stat of the folder: the
    // listing is scanned again only when the folder changed since (its modification time, or
    // another folder in its place) or when the listing was made too soon after a change to be
    // sure of.
    bool Find(const std::string& folder, const std::string& name, HostNameMatch match, std::string& actual)
    {
        std::lock_guard lock(m_Lock);
        auto it = m_Folders.find(folder);
        if (it != m_Folders.end() && Pick(it->second.listing, name, match, actual))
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
        const bool found = Pick(cached.listing, name, match, actual);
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
    // The exact spelling when present, else one that differs in letter case only, else (for a
    // game's name) one with the other character of a shared code. Of several alike, the first in
    // byte order, so the folder's own order never decides.
    static bool Pick(const FolderListing& listing, const std::string& name, HostNameMatch match, std::string& actual)
    {
        auto it = listing.find(FoldCase(name));
        if (it == listing.end())
            return false;
        const std::string* caseTwin = nullptr;
        const std::string* codeTwin = nullptr;
        for (const std::string& spelling : it->second) {
            if (spelling == name) {
                actual = spelling;
                return true;
            }
            const std::string*& twin = DiffersInLetterCaseOnly(spelling, name) ? caseTwin : codeTwin;
            if (!twin || spelling < *twin)
                twin = &spelling;
        }
        const std::string* pick = caseTwin ? caseTwin : match == HostNameMatch::GameName ? codeTwin : nullptr;
        if (!pick)
            return false;
        actual = *pick;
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

bool IsEngineSeparator(char c)
{
    return c == '\\' || c == '/';
}

// An engine path's components, split double-byte aware (a trail byte 0x5C is not a separator),
// and whether it is absolute: "\\srv\share\x", a drive-like root ("C:\", any letter) or a
// leading separator. The engine's own "." and ".." are steps along the text, as the game's paths
// mean them; a host folder's dots are kept host bytes, which the walk resolves as the system does.
std::vector<std::string> SplitEnginePath(std::string_view enginePath, bool& absolute)
{
    std::size_t pos = 0;
    absolute = false;
    if (enginePath.size() >= 2 && IsEngineSeparator(enginePath[0]) && IsEngineSeparator(enginePath[1])) {
        absolute = true;  // "\\srv\share\x" -> "/srv/share/x"
        pos = 2;
    } else if (enginePath.size() >= 2 && enginePath[1] == ':' &&
               ((enginePath[0] >= 'A' && enginePath[0] <= 'Z') || (enginePath[0] >= 'a' && enginePath[0] <= 'z'))) {
        absolute = true;  // any drive-like root is "/"
        pos = 2;
    } else if (!enginePath.empty() && IsEngineSeparator(enginePath[0])) {
        absolute = true;
    }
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
        const char c = enginePath[i];
        if (IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < enginePath.size()) {
            current += c;
            current += enginePath[++i];
        } else if (IsEngineSeparator(c)) {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return parts;
}

// The names the programs make from a host name, by the engine folder they stand in (its
// components joined as "\a\b" behind "/" when absolute) and the start of the name; and the
// host paths EngineToHostPath gave for them, so that the walk finds them by the same rule.
class HostMadeNames {
public:
    void Add(std::string folderKey, std::string stem)
    {
        std::lock_guard lock(m_Lock);
        auto& stems = m_Stems[std::move(folderKey)];
        if (std::find(stems.begin(), stems.end(), stem) == stems.end())
            stems.push_back(std::move(stem));
        m_Any = true;
    }

    bool Any() const { return m_Any.load(std::memory_order_relaxed); }

    bool IsMade(const std::string& folderKey, std::string_view name)
    {
        std::lock_guard lock(m_Lock);
        const auto it = m_Stems.find(folderKey);
        if (it == m_Stems.end())
            return false;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](const std::string& stem) { return name.starts_with(stem); });
    }

    void NoteHostPath(const std::string& hostPath)
    {
        std::lock_guard lock(m_Lock);
        m_HostPaths.insert(hostPath);
    }

    bool IsHostPath(const std::string& hostPath)
    {
        std::lock_guard lock(m_Lock);
        return m_HostPaths.contains(hostPath);
    }

private:
    std::mutex m_Lock;
    std::atomic<bool> m_Any{false};
    std::unordered_map<std::string, std::vector<std::string>> m_Stems;
    std::unordered_set<std::string> m_HostPaths;
};

HostMadeNames& MadeNames()
{
    static HostMadeNames names;
    return names;
}

// The key of a folder (HostMadeNames) one component further down.
void ExtendFolderKey(std::string& key, const std::string& part)
{
    key.append("\\").append(part);
}

} // namespace

bool EngineToHostPath(std::string_view enginePath, std::string& hostPath)
{
    hostPath.clear();
    bool absolute = false;
    const std::vector<std::string> parts = SplitEnginePath(enginePath, absolute);

    const std::size_t given = absolute ? GivenFolders().GivenCount(parts) : 0;
    const bool anyMade = MadeNames().Any();
    std::string folderKey = absolute ? "/" : "";
    std::string result = absolute ? "/" : "";
    bool folderExists = true;  // once a folder is missing, later names keep their spelling
    std::vector<std::size_t> madeEnds;  // where the host path of each name made from a host name ends
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string name;
        if (!EngineTextToHostName(parts[i], name))
            return false;
        const bool made = anyMade && MadeNames().IsMade(folderKey, parts[i]);
        if (i >= given && name != ".." && name != "." && folderExists) {
            std::string actual;
            // result: "/", "/a/b", "" or "a/b"
            if (Cache().Find(result, name, made ? HostNameMatch::LetterCase : HostNameMatch::GameName, actual))
                name = actual;
            else
                folderExists = false;
        }
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += name;
        if (made)
            madeEnds.push_back(result.size());
        if (anyMade)
            ExtendFolderKey(folderKey, parts[i]);
    }
    for (const std::size_t end : madeEnds)
        MadeNames().NoteHostPath(result.substr(0, end));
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

bool FindHostNameSpelling(const std::string& folderHostPath, const std::string& name, HostNameMatch match,
                          std::string& actual)
{
    const std::string path = folderHostPath == "/" ? "/" + name : folderHostPath + "/" + name;
    if (GivenFolders().IsGiven(path))
        return false;  // the host's own spelling stands
    return Cache().Find(folderHostPath, name, match, actual);
}

void NoteHostMadeNames(std::string_view enginePrefix)
{
    // The folder part and the start of the name, split at the last separator (double-byte aware;
    // "C:name" stands in the root).
    const bool drive = enginePrefix.size() >= 2 && enginePrefix[1] == ':';
    std::size_t nameStart = drive ? 2 : 0;
    for (std::size_t i = nameStart; i < enginePrefix.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(enginePrefix[i])) && i + 1 < enginePrefix.size())
            ++i;
        else if (IsEngineSeparator(enginePrefix[i]))
            nameStart = i + 1;
    }
    const std::string_view stem = enginePrefix.substr(nameStart);
    if (stem.empty())
        return;
    bool absolute = false;
    const std::vector<std::string> folder = SplitEnginePath(enginePrefix.substr(0, nameStart), absolute);
    std::string folderKey = absolute ? "/" : "";
    for (const std::string& part : folder)
        ExtendFolderKey(folderKey, part);
    MadeNames().Add(std::move(folderKey), std::string(stem));
}

HostNameMatch HostNameMatchOf(std::string_view hostPath)
{
    if (!MadeNames().Any())
        return HostNameMatch::GameName;
    return MadeNames().IsHostPath(std::string(hostPath)) ? HostNameMatch::LetterCase : HostNameMatch::GameName;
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
