#include "platform/window/DisplayLoss.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

DisplayLossEnd g_LossEnd; // set on the primary thread, read by the handler there
std::atomic<bool> g_DisplayLost{false};
std::atomic<std::thread::id> g_LossEnding{};
XIOErrorHandler g_XlibIOHandler = nullptr;
bool g_LossHandlerInstalled = false;

int EndOnDisplayLoss(Display* display)
{
    g_DisplayLost.store(true);
    std::thread::id none{};
    if (!g_LossEnding.compare_exchange_strong(none, std::this_thread::get_id())) {
        // The end itself met the loss again (it should ask the display nothing): what it wrote
        // stays, and the process ends now. Another thread waits for the first one's end.
        if (g_LossEnding.load() == std::this_thread::get_id())
            std::_Exit(1);
        for (;;)
            pause();
    }
    const char* name = display ? DisplayString(display) : nullptr;
    int status = 1;
    try {
        if (g_LossEnd)
            status = g_LossEnd(name ? name : "");
    } catch (...) {
        // Nothing may unwind through Xlib and SDL: what was written stays, the end failed.
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

void SetDisplayLossEnd(DisplayLossEnd end)
{
    g_LossEnd = std::move(end);
    if (g_LossEnd && !g_LossHandlerInstalled) {
        g_XlibIOHandler = XSetIOErrorHandler(&EndOnDisplayLoss);
        g_LossHandlerInstalled = true;
    } else if (!g_LossEnd && g_LossHandlerInstalled) {
        XSetIOErrorHandler(g_XlibIOHandler);
        g_LossHandlerInstalled = false;
    }
}

bool IsDisplayLost()
{
    return g_DisplayLost.load();
}
