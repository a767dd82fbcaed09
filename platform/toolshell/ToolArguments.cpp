#include "platform/toolshell/ToolArguments.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/fs/HostChase.h"
#include "platform/fs/HostPath.h"

namespace {

std::string JoinNames(const std::vector<std::string_view>& names, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i)
        path.append("/").append(names[i]);
    return path.empty() ? "/" : path;
}

} // namespace

std::string AbsoluteHostPath(std::string_view argument)
{
    std::string absolute;
    if (argument.empty() || argument.front() != '/') {
        if (char* cwd = ::getcwd(nullptr, 0)) {
            absolute = cwd;
            std::free(cwd);
        }
        absolute += '/';
    }
    absolute.append(argument);

    const std::vector<std::string_view> names = HostPathNames(absolute);
    std::size_t lastStepUp = 0;  // names up to and including the last ".."
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == "..")
            lastStepUp = i + 1;
    std::string text = JoinNames(names, names.size());
    if (lastStepUp == 0)
        return text;
    // ".." means what the system means: the parent of where the names before it lead, a link's
    // target included. The walk finds that folder, so the names after it, and a folder's own name
    // (which the packer's archive takes), are the ones on disk.
    HostPlace place;
    if (!ChaseHostPath(JoinNames(names, lastStepUp), HostChaseEnd::FollowLinks, place) || place.name != ".")
        return text;
    std::string resolved = place.path;
    for (std::size_t i = lastStepUp; i < names.size(); ++i)
        resolved.append(resolved.back() == '/' ? "" : "/").append(names[i]);
    return resolved;
}

bool ToolArgumentToEnginePath(std::string_view argument, std::string& enginePath)
{
    enginePath.clear();
    return HostToEnginePath(AbsoluteHostPath(argument), enginePath);
}
