#include "core/system/EndWatch.h"

#include "foundation/app/AppObject.h"
#include "graphics/surface/Rect.h" // before the screen header, which uses RECT and POINT
#include "graphics/screen/DirectDraw.h"
#include "platform/clock/Clock.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"

namespace {

// The menu's "quit" command: it asks, then ends.
constexpr std::uintptr_t kCommandQuit = 50015;

} // namespace

void CEndWatch::BeginFrame()
{
    m_FrameBegan = ClockNowMs();
    m_LastLook = m_FrameBegan;
    m_Asked = false;
}

bool CEndWatch::IsEndAsked(CDirectDraw* screen)
{
    if (m_Asked)
        return true;
    const std::uint32_t now = ClockNowMs();
    if (now - m_FrameBegan < kFirstLookMs || now - m_LastLook < kLookIntervalMs)
        return false;
    m_LastLook = now;
    m_Asked = Look(screen);
    return m_Asked;
}

bool CEndWatch::EndsThePlay(const QWindowMessage& message)
{
    switch (message.message) {
    case kMessageClose:
    case kMessageQuit:
    case kMessageQuitRequest:
    case kMessageWindowGone:
        return true;
    case kMessageKeyDown:
        // Only presses the menus left to the game reach the queue.
        return message.wParam == kKeyEscape;
    case kMessageCommand:
        return (message.wParam & 0xFFFF) == kCommandQuit;
    default:
        return false;
    }
}

bool CEndWatch::Look(CDirectDraw* screen)
{
    CAppObject* app = CAppObject::GetMainApp();
    if (app && !app->IsValid())
        return true;
    PumpWindowEvents();
    if (screen)
        screen->RefreshShownFrame();
    return IsMessageWaiting(&EndsThePlay);
}
