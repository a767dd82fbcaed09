/*
 * Finds the temporary files that replacement writes leave in one host folder, reads the pid from
 * each name and removes the regular files whose process has gone. TempFileOwner parses a name,
 * IsRunning probes the pid with signal 0, and RemoveStaleTempFiles walks the folder; a folder it
 * cannot open, or a file it cannot remove, is passed over rather than reported.
 */
#include "platform/fs/StaleTempFiles.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// The pid of a name ".qls-<pid>-<n>.tmp", or 0 for any other name.
pid_t TempFileOwner(std::string_view name)
{
    constexpr std::string_view prefix = ".qls-";
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return 0;
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dash = name.find('-');
    // Worked: ".qls-12-3.tmp" leaves "12-3", so the dash is at 2, the pid is 12 and the counter is
    // "3"; "-3" (no pid) and "12-" (no counter) are rejected.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size())
        return 0;
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    // The whole pid part must parse, so "12x-3" stops at x and is rejected; a pid of 0 or below is
    // refused, because kill() with such a pid addresses process groups, not one process.
    if (error != std::errc{} || end != name.data() + dash || pid <= 0)
        return 0;
    for (const char c : name.substr(dash + 1))
        if (c < '0' || c > '9')
            return 0;
    return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid)
{
    // EPERM: it runs under another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

int RemoveStaleTempFiles(const std::string& hostFolder)
{
    std::error_code error;
    // An empty folder means the current one. When the folder cannot be opened, error is set and 0
    // is returned.
    std::filesystem::directory_iterator entries(hostFolder.empty() ? "." : hostFolder, error);
    if (error)
        return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const pid_t owner = TempFileOwner(entry.path().filename().native());
        // A name that fits but is not a regular file, or whose type cannot be read, is left alone.
        if (owner == 0 || IsRunning(owner) || !entry.is_regular_file(error))
            continue;
        // A failed removal is not counted, and the walk goes on.
        if (std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}
