#include "support/FifoWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

bool WatchdogHadToFreeTheFifo(const std::string& fifoHostPath, const std::function<void()>& call)
{
    std::atomic<bool> finished{false};
    std::atomic<bool> freed{false};
    std::thread watchdog([&] {
        // A grace period of five seconds, looked at every 10 ms (<chrono> does not build with
        // the tests' execution character set).
        for (int tick = 0; tick < 500; ++tick) {
            if (finished)
                return;
            ::usleep(10000);
        }
        freed = true;
        // Both ends, so that a waiting reader and a waiting writer alike get their partner.
        while (!finished) {
            const int reader = ::open(fifoHostPath.c_str(), O_RDONLY | O_NONBLOCK);
            const int writer = ::open(fifoHostPath.c_str(), O_WRONLY | O_NONBLOCK);
            ::usleep(50000);
            if (writer >= 0)
                ::close(writer);
            if (reader >= 0)
                ::close(reader);
        }
    });
    call();
    finished = true;
    watchdog.join();
    return freed;
}
