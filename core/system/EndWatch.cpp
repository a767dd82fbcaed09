#include "core/system/EndWatch.h"

#include "foundation/app/AppObject.h"
#include "graphics/surface/Rect.h" // before the screen header, which uses RECT and POINT
#include "graphics/screen/DirectDraw.h"
#include "platform/clock/Clock.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

namespace {

// The menu's "quit" command: it asks, then ends.
constexpr std::uintptr_t kCommandQuit = 50015;

} // namespace

void CEndWatch::BeginStartUp()
{
    BeginFrame();
}

void CEndWatch::BeginFrame()
{
    m_FrameBegan = ClockNowMs();
    m_LastLook = m_FrameBegan;
    m_InFrame = true;
    m_Asked = false;
}

bool CEndWatch::IsEndAsked(CDirectDraw* screen)
{
    if (m_Asked)
        return true;
    if (!m_InFrame)
        return false;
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
    case kMessageQuit:
    case kMessageQuitRequest:
    case kMessageWindowGone:
        return true;
    case kMessageKeyDown:
        // Only presses the menus left to the game reach the queue.
        return message.wParam == kKeyEscape;
    default:
        return false;
    }
}

bool CEndWatch::AsksWhetherToEnd(const QWindowMessage& message)
{
    return message.message == kMessageClose ||
           (message.message == kMessageCommand && (message.wParam & 0xFFFF) == kCommandQuit);
}

bool CEndWatch::Look(CDirectDraw* screen)
{
    CAppObject* app = CAppObject::GetMainApp();
    // A quit signal that came while no window was there yet (the start-up) waits for one.
    const auto ended = [app] {
        return (app && !app->IsValid()) || IsQuitWaitingForAWindow() || IsMessageWaiting(&CEndWatch::EndsThePlay);
    };
    if (ended())
        return true;
    PumpWindowEvents();
    if (screen)
        screen->RefreshShownFrame();
    // A question is served here rather than after the frame: the work under way (a load) could
    // not be taken up again after a No. The box keeps the last whole frame behind it.
    while (!ended() && DispatchWaitingMessage(&CEndWatch::AsksWhetherToEnd)) {
    }
    return ended();
}
