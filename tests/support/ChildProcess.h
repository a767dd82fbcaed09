#pragma once
// A program as a child process, as a user starts it from a terminal: its arguments, a working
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

// Variables to set (a value) or to remove (nullopt), over the test's own environment.
using ChildEnvironment = std::map<std::string, std::optional<std::string>>;

// Starts program with arguments in workingFolder; output takes stdout and stderr (empty: the
// test's own). The child's pid, -1 when it could not start.
inline pid_t StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder, const ChildEnvironment& environment,
                        const std::string& output)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!environment.contains(text.substr(0, text.find('='))))
            variables.push_back(text);
    }
    for (const auto& [name, value] : environment)
        if (value)
            variables.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workingFolder);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The child's wait status once it ends, or nullopt when it did not end by itself within the
// time (it is then killed): the time only bounds a test whose child hangs, it measures nothing.
inline std::optional<int> WaitChild(pid_t pid, int seconds)
{
    for (int tick = 0; tick < seconds * 50; ++tick) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
}
