#include "sound/common/PlayEndNotice.h"

#include <atomic>

#include "foundation/app/WinMain.h"
#include "platform/window/MessageQueue.h"

namespace {

// Tags of every player of the process: a tag is never reused.
std::atomic<std::intptr_t> g_LastTag {0};

}  // namespace

std::function<void()> CPlayEndNotice::Arm()
{
    m_Tag = ++g_LastTag;
    WindowHandle window = GetMainWindowHandle();
    const std::intptr_t tag = m_Tag;
    return [window, tag] {
        if (window)
            PostWindowMessage(window, kMessagePlayEnded, 0, tag);
    };
}
