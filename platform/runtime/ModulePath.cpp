// The path the program was started by.
#include "platform/runtime/ModulePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/fs/HostPath.h"

namespace {

// g_Lock guards g_ModulePath, which is written by SetHostModulePath and read only as a copy.
std::mutex g_Lock;
std::string g_ModulePath;

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// An absolute argv0 is kept as is; one containing a slash is joined to the working folder; a bare
// name is searched on PATH. The result is empty when nothing is found.
std::string Resolve(const char* argv0)
{
    if (!argv0 || !*argv0)
        return {};
    std::string name = argv0;
    if (name[0] == '/')
        return name;
    if (name.find('/') != std::string::npos) {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd)
            return {};
        std::string full = cwd;
        std::free(cwd);
        if (full.back() != '/')
            full += '/';
        // "./Foo" -> "<cwd>/Foo"; the link itself is kept, never its target.
        std::string_view rest = name;
        // "././Foo" loses both prefixes; only leading "./" is removed, so "../Foo" stays as
        // written.
        while (rest.starts_with("./"))
            rest.remove_prefix(2);
        return full + std::string(rest);
    }
    // A bare name was found on $PATH.
    const char* path = std::getenv("PATH");
    // With PATH unset, nothing is searched and the result is empty.
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // Empty or relative PATH entries are skipped, so the working folder is never searched
        // through them.
        if (dir.empty() || dir[0] != '/')
            continue;
        std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace

void SetHostModulePath(const char* argv0)
{
    // Resolved before taking the lock, so the lock is held only for the assignment.
    std::string resolved = Resolve(argv0);
    std::lock_guard lock(g_Lock);
    g_ModulePath = std::move(resolved);
}

std::string GetHostModulePath()
{
    std::lock_guard lock(g_Lock);
    return g_ModulePath;
}

bool GetCanonicalModulePath(std::string& enginePath)
{
    const std::string host = GetHostModulePath();
    enginePath.clear();
    const std::size_t slash = host.find_last_of('/');
    if (host.empty() || slash == std::string::npos)
        return false;
    // For "/Foo" the slash is at 0 and the folder is "/"; for "/opt/app/Foo" it is "/opt/app".
    // realpath resolves links in the folder only, so the file name stays as started. If realpath
    // fails, the folder is used unresolved.
    std::string folder = host.substr(0, slash == 0 ? 1 : slash);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    if (folder.back() != '/')
        folder += '/';
    return HostToEnginePath(folder + host.substr(slash + 1), enginePath);
}

bool GetModulePath(std::string& enginePath)
{
    std::string host = GetHostModulePath();
    enginePath.clear();
    if (host.empty())
        return false;
    // The stored path as it stands, with no link resolution.
    return HostToEnginePath(host, enginePath);
}
