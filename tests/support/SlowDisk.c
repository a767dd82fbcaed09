// A slow disk under a whole program, preloaded (LD_PRELOAD) by the tests and benchmarks that
// play a game as a child process: each read() of a regular file of at least
// QLS_SLOW_DISK_FROM bytes waits QLS_SLOW_DISK_MS milliseconds first, as a read from a slow
// network mount does, and, when QLS_SLOW_DISK_LOG names a file, appends one byte to it, so
// that the reads can be counted from outside. Other reads (the program's small files, its
// pipes and sockets) are not touched. A sanitized program takes it with
// ASAN_OPTIONS=verify_asan_link_order=0.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

typedef ssize_t (*ReadFunction)(int, void*, size_t);

static long Setting(const char* name)
{
    const char* text = getenv(name);
    return text ? strtol(text, NULL, 10) : 0;
}

ssize_t read(int descriptor, void* buffer, size_t count)
{
    static ReadFunction next;
    if (!next)
        next = (ReadFunction)dlsym(RTLD_NEXT, "read");
    const long delayMs = Setting("QLS_SLOW_DISK_MS");
    struct stat file;
    if (delayMs > 0 && fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) &&
        file.st_size >= Setting("QLS_SLOW_DISK_FROM")) {
        const int saved = errno;
        const char* log = getenv("QLS_SLOW_DISK_LOG");
        if (log) {
            const int out = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (out >= 0) {
                (void)!write(out, "r", 1);
                close(out);
            }
        }
        // The whole wait, whatever signal comes meanwhile: a disk does not hurry for one.
        struct timespec until;
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_sec += delayMs / 1000;
        until.tv_nsec += (delayMs % 1000) * 1000000L;
        if (until.tv_nsec >= 1000000000L) {
            until.tv_sec += 1;
            until.tv_nsec -= 1000000000L;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, NULL) == EINTR) {
        }
        errno = saved;
    }
    return next(descriptor, buffer, count);
}
