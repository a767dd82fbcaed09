/*
 * Starts the desktop viewer on one target with posix_spawnp, which searches PATH for the program,
 * and never waits for it: a detached thread reaps the child so that it does not linger as a
 * zombie. The program's name sits behind a lock so that a test can swap it while other threads
 * open things. Each call copies the name under the lock before using it.
 */
#include "platform/shell/DesktopOpen.h"

#include "platform/runtime/WriteFailureSignals.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <strings.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::mutex g_ProgramLock;
std::string g_Program = "xdg-open";

} // namespace

bool IsWebAddress(std::string_view address)
{
    std::size_t start = 0;
    if (address.size() > 7 && strncasecmp(address.data(), "http://", 7) == 0)
        start = 7;
    else if (address.size() > 8 && strncasecmp(address.data(), "https://", 8) == 0)
        start = 8;
    else
        return false;
    for (std::size_t i = start; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        // Spaces, control bytes and DEL refuse the address; bytes 0x80 and up, as in UTF-8 text,
        // pass.
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

void SetDesktopOpenProgram(const std::string& program)
{
    std::lock_guard lock(g_ProgramLock);
    g_Program = program;
}

bool OpenWithDesktop(const std::string& target)
{
    std::string program;
    {
        std::lock_guard lock(g_ProgramLock);
        program = g_Program;
    }
    // A target starting with "-" would read as an option of the viewer.
    if (target.empty() || target[0] == '-')
        return false;
    std::vector<char*> argv{program.data(), const_cast<char*>(target.c_str()), nullptr};
    // The viewer gets the signal actions a program started from a shell has.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    pid_t child = 0;
    const bool started = RestoreWriteSignalsInChild(attributes) &&
                         posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    if (!started)
        return false;
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}
