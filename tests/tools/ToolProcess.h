#pragma once
// A tool as a child process, as a user starts it from a terminal: its arguments, a working
// folder, variables set or removed over the test's own environment, and its stdout and stderr
// in a file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

struct CToolRun {
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::map<std::string, std::optional<std::string>> environment;  // nullopt: removed
    std::string output;                                            // stdout and stderr
};

// The child's pid, -1 when it could not start.
inline pid_t StartTool(const std::string& program, const CToolRun& run)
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
    std::vector<std::string> words{program};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(run.workingFolder);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when the tool did not end by itself within the time (it is then
// killed): the time only bounds a test whose tool hangs, it measures nothing.
inline int WaitToolExit(pid_t pid, int seconds)
{
    for (int tick = 0; tick < seconds * 50; ++tick) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}
