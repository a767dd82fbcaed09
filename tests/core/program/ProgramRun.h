#pragma once
// Running the QlsPlayer program as a child process in a play folder of the test's own.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "support/TempFolder.h"

extern char** environ;

// A play folder: "Name" links to the game folder and "Name.x86_64" to the program.
inline std::string MakePlayFolder(const CTempFolder& folder, const std::string& game, const std::string& name)
{
    std::filesystem::create_symlink(game, folder.Host(name));
    std::filesystem::create_symlink(QLS_PLAYER_PATH, folder.Host(name + ".x86_64"));
    return folder.Host(name + ".x86_64");
}

// Starts the program in the working folder, with the environment and the given extra
// "NAME=value" entries (which replace the same names).
inline pid_t Start(const std::string& program, const std::string& workingFolder,
                   const std::vector<std::string>& extraEnvironment = {})
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || text.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        if (!replaced)
            entries.push_back(text);
    }
    entries.insert(entries.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workingFolder);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data());
    std::filesystem::current_path(previous);
    return pid;
}

// The exit code, or -1 when it did not end (normally) within the time.
inline int WaitExit(pid_t pid, int seconds)
{
    const std::uint32_t start = ClockNowMs();
    while (ClockNowMs() - start < static_cast<std::uint32_t>(seconds) * 1000u) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

