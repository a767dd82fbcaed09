// Host folders in engine form, and listing and making folders.
#include "platform/fs/HostFolders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/fs/HostChase.h"
#include "platform/fs/HostPath.h"
#include "platform/text/HostNameText.h"

namespace {

// Takes the host path by value so it can append "/". A relative or empty path is refused. The
// trailing "/" makes HostToEnginePath end the result in "\" and note every component, the last
// included, as the host's own spelling: "/tmp" becomes "/tmp/", then "Z:\tmp\".
bool ToEngineFolder(std::string host, std::string& engineFolder)
{
    engineFolder.clear();
    if (host.empty() || host[0] != '/')
        return false;
    if (host.back() != '/')
        host += '/';
    return HostToEnginePath(host, engineFolder);
}

// $<variable> when absolute, else $HOME/<underHome>.
bool GetXdgFolder(const char* variable, const char* underHome, std::string& engineFolder)
{
    // An unset, empty or relative variable falls back to HOME, as the XDG rule has it.
    const char* set = std::getenv(variable);
    if (set && *set == '/')
        return ToEngineFolder(set, engineFolder);
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        engineFolder.clear();
        return false;
    }
    std::string folder = home;
    // Keeps the join a separate component: HOME "/home/u" gives "/home/u/.config", not
    // "/home/u.config".
    if (folder.back() != '/')
        folder += '/';
    return ToEngineFolder(folder + underHome, engineFolder);
}

} // namespace

bool GetHostWorkingFolder(std::string& engineFolder)
{
    // The buffer getcwd allocates is copied into host and freed before the conversion.
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) {
        engineFolder.clear();
        return false;
    }
    std::string host = cwd;
    std::free(cwd);
    return ToEngineFolder(host, engineFolder);
}

bool GetHostTempFolder(std::string& engineFolder)
{
    const char* dir = std::getenv("TMPDIR");
    // An unset, empty or relative TMPDIR falls back to "/tmp".
    return ToEngineFolder((dir && *dir == '/') ? dir : "/tmp", engineFolder);
}

bool GetHostDataHomeFolder(std::string& engineFolder)
{
    return GetXdgFolder("XDG_DATA_HOME", ".local/share", engineFolder);
}

bool GetHostConfigHomeFolder(std::string& engineFolder)
{
    return GetXdgFolder("XDG_CONFIG_HOME", ".config", engineFolder);
}

bool ListHostFolder(std::string_view engineFolder, std::vector<HostFolderEntry>& entries,
                    std::string& badHostPath, int& listError)
{
    entries.clear();
    badHostPath.clear();
    listError = 0;
    std::string host;
    // badHostPath stays empty here, which tells this case apart from an unlistable folder.
    if (!EngineToHostPath(engineFolder, host)) {
        listError = ENOENT;  // no host name spells it
        return false;
    }
    // The folder as the host names it, without a trailing "/".
    std::string folder = host;
    // The root keeps its single "/", so a message never names an empty folder.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    DIR* dir = ::opendir(host.c_str());
    if (!dir) {
        listError = errno;
        badHostPath = folder;
        return false;
    }
    // Entry paths below are built by plain appending, so host must end in "/".
    if (host.back() != '/')
        host += '/';
    bool listed = true;
    for (;;) {
        // readdir tells the end from a failure by errno alone.
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            listError = errno;
            if (listError != 0) {
                badHostPath = folder;
                listed = false;
            }
            break;
        }
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        HostFolderEntry entry;
        // The first entry without a spelling ends the listing; entries keeps what came before it.
        if (!HostNameToCp932Spelling(name, entry.name)) {
            badHostPath = host + std::string(name);
            listed = false;
            break;
        }
        entry.exactName = HostNameToEngineText(name);
        entry.hostPath = host + std::string(name);
        struct stat st {};
        // lstat, so a link to a folder is not a folder; a failed lstat also leaves folder false.
        entry.folder = ::lstat(entry.hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return listed;
}

bool MakeHostFolder(std::string_view engineFolder)
{
    std::string host;
    if (!EngineToHostPath(engineFolder, host))
        return false;
    // Without this, "/a/b/" would end its walk on an empty name.
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    // Each missing folder from the top down, made in its parent as the walk of HostChase.h holds
    // it (no link on the way followed against the sticky-folder rule), noted in the lookup's
    // cache as it is made.
    for (std::size_t end = host.find('/', 1);; end = host.find('/', end + 1)) {
        // For "/a/b/c" the prefixes are "/a", "/a/b", then the whole path once find returns npos;
        // the path "/" is walked whole in one round.
        HostPlace place;
        if (!ChaseHostPath(host.substr(0, end), HostChaseEnd::NameItself, place))
            return false;
        if (!place.Exists()) {
            // EEXIST means something already stands there; the final check decides whether it is a
            // folder.
            if (::mkdirat(place.folder.Get(), place.name.c_str(), 0777) == 0)
                NoteHostPathCreated(place.path);
            else if (errno != EEXIST)
                return false;
        }
        if (end == std::string::npos)
            break;
    }
    HostPlace made;
    // The last check follows links, so an existing link to a folder counts as made.
    return ChaseHostPath(host, HostChaseEnd::FollowLinks, made) && made.Exists() && S_ISDIR(made.look.st_mode);
}
