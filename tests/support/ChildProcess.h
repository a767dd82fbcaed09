#pragma once
// A program as a child process, as a user starts it from a terminal: its arguments, a working
// folder, variables set or removed over the test's own environment, its stdout and stderr in a
// file, and the signal actions a shell gives a command, whatever the test itself was started
// with (a test run from a background job has SIGINT ignored, which the child would inherit).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// Variables to set (a value) or to remove (nullopt), over the test's own environment.
using ChildEnvironment = std::map<std::string, std::optional<std::string>>;

// What the child starts with besides that: every signal's default action and none blocked, but
// for the signals named here, which it starts with ignored (nohup's SIGHUP); a file-size limit
// in bytes (ulimit -f); and stdout and stderr on a descriptor of the test's (a pipe) in place
// of the output file.
struct ChildStart {
    std::vector<int> ignoredSignals;
    std::optional<rlim_t> fileSizeLimit;
    int outputDescriptor = -1;
};

// Starts program with arguments in workingFolder; output takes stdout and stderr (empty: the
// test's own). The child's pid, -1 when it could not start.
inline pid_t StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder, const ChildEnvironment& environment,
                        const std::string& output, const ChildStart& start = {})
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

    // The child tells why it could not start through this pipe; exec closes it on success.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only system calls from here on: the test may have other threads.
        ::close(report[0]);
        struct sigaction action = {};
        sigemptyset(&action.sa_mask);
        for (int signal = 1; signal < NSIG; ++signal) {
            action.sa_handler = SIG_DFL;
            for (const int ignored : start.ignoredSignals)
                if (ignored == signal)
                    action.sa_handler = SIG_IGN;
            ::sigaction(signal, &action, nullptr); // fails harmlessly for SIGKILL and SIGSTOP
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        bool ready = ::chdir(workingFolder.c_str()) == 0;
        if (ready && start.outputDescriptor >= 0) {
            ready = ::dup2(start.outputDescriptor, 1) == 1 && ::dup2(start.outputDescriptor, 2) == 2;
            if (start.outputDescriptor > 2)
                ::close(start.outputDescriptor);
        } else if (ready && !output.empty()) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ready = fd >= 0 && ::dup2(fd, 1) == 1 && ::dup2(fd, 2) == 2;
            if (fd > 2)
                ::close(fd);
        }
        if (ready && start.fileSizeLimit) {
            rlimit limit{};
            ready = ::getrlimit(RLIMIT_FSIZE, &limit) == 0;
            limit.rlim_cur = *start.fileSizeLimit;
            ready = ready && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        if (ready)
            ::execve(program.c_str(), argv.data(), envp.data());
        const int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return -1;
    }
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// The child's wait status once it ends, or nullopt when it did not end by itself within the
// time (it is then killed): the time only bounds a test whose child hangs, it measures nothing.
// usage, when given, receives what the child used (its peak resident memory, ru_maxrss in KiB),
// also when it was killed.
inline std::optional<int> WaitChild(pid_t pid, int seconds, rusage* usage = nullptr)
{
    rusage ignored {};
    rusage& used = usage ? *usage : ignored;
    for (int tick = 0; tick < seconds * 50; ++tick) {
        int status = 0;
        if (wait4(pid, &status, WNOHANG, &used) == pid)
            return status;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    wait4(pid, nullptr, 0, &used);
    return std::nullopt;
}
