#pragma once
// Runs a step as another user, in a child process dropped to that user (no supplementary groups),
// for the rules that bite an ordinary user only: the tests themselves run as root.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The step's result (0 for success, a code of the test's own otherwise); 90 when the child could
// not become the user, -1 when it ended otherwise (a step that waited beyond the bound is killed).
inline int RunAsUser(uid_t user, const std::function<int()>& step, unsigned seconds = 30)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(90);
        ::_exit(step());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
