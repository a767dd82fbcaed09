// Host folders in engine form.
#include "platform/runtime/HostFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/fs/HostPath.h"

namespace {

// host is taken by value so the trailing slash is added to a copy: "/tmp" becomes "/tmp/" before
// conversion. An empty or relative path fails with engineFolder emptied.
bool ToEngineFolder(std::string host, std::string& engineFolder)
{
    engineFolder.clear();
    if (host.empty() || host[0] != '/')
        return false;
    if (host.back() != '/')
        host += '/';
    return HostToEnginePath(host, engineFolder);
}

} // namespace

bool GetHostWorkingFolder(std::string& engineFolder)
{
    // With a null buffer and size 0, getcwd allocates the buffer, which is freed once copied.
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
    // An unset, empty or relative TMPDIR falls back to /tmp.
    return ToEngineFolder((dir && *dir == '/') ? dir : "/tmp", engineFolder);
}

bool GetHostDataHomeFolder(std::string& engineFolder)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        return ToEngineFolder(data, engineFolder);
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        engineFolder.clear();
        return false;
    }
    std::string folder = home;
    // A HOME of "/home/u" gives "/home/u/.local/share", and ToEngineFolder adds the final slash.
    if (folder.back() != '/')
        folder += '/';
    return ToEngineFolder(folder + ".local/share", engineFolder);
}
