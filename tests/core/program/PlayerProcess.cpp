#include "core/program/PlayerProcess.h"

#include "platform/clock/Clock.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

std::string MakePlayFolder(const CTempFolder& folder, const std::string& game, const std::string& name)
{
    std::filesystem::create_symlink(game, folder.Host(name));
    std::filesystem::create_symlink(QLS_PLAYER_PATH, folder.Host(name + ".x86_64"));
    return folder.Host(name + ".x86_64");
}

pid_t StartPlayer(const std::string& program, const std::string& workingFolder, const CPlayerRun& run)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!run.environment.contains(text.substr(0, text.find('='))))
            variables.push_back(text);
    }
    for (const auto& [name, value] : run.environment)
        if (value)
            variables.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!run.output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workingFolder);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitExit(pid_t pid, int seconds)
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
