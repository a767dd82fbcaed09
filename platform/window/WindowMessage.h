#pragma once
// Our window message records and codes: what the SDL event pump turns events into and what
// window hooks receive. The numbers follow the classic window messages.
#include <cstdint>

class IPlatformWindow;
using WindowHandle = IPlatformWindow*;

enum : std::uint32_t {
    kMessageNull = 0x0000,
    kMessageDestroy = 0x0002,
    kMessageSize = 0x0005,        // wParam kSize*; lParam MakePointParam(client width, height)
    kMessageSetFocus = 0x0007,    // keyboard focus gained
    kMessageKillFocus = 0x0008,   // keyboard focus lost
    kMessageClose = 0x0010,       // the user asked to close the window
    kMessageQuit = 0x0012,        // wParam exit code; ends a blocking GetWindowMessage
    kMessageActivateApp = 0x001C, // wParam 1 activated, 0 deactivated
    kMessageNcDestroy = 0x0082,   // last message of a window
    kMessageKeyDown = 0x0100,     // wParam scan code (ScanCode.h), lParam 1 for a key repeat
    kMessageKeyUp = 0x0101,       // wParam scan code
    kMessageCommand = 0x0111,     // wParam command id
    kMessageMouseMove = 0x0200,   // wParam button flags, lParam position
    kMessageLButtonDown = 0x0201, // wParam button flags after the change, lParam position
    kMessageLButtonUp = 0x0202,
    kMessageRButtonDown = 0x0204,
    kMessageRButtonUp = 0x0205,
    kMessageMButtonDown = 0x0207,
    kMessageMButtonUp = 0x0208,
    kMessageMouseWheel = 0x020A,  // wParam signed delta (kWheelDelta per notch, away from the user > 0)
    kMessageUser = 0x0400,        // first code free for the engine's own messages
    kMessageQuitRequest = 0x8001, // SIGINT/SIGTERM/SIGHUP: the process is asked to quit (a confirmed close)
    kMessageWindowGone = 0x8002,  // another program destroyed the window: a confirmed close (no box can ask)
};

// kMessageSize wParam.
enum : std::uintptr_t { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };
// Mouse button flags in wParam.
enum : std::uintptr_t { kMouseLeft = 0x01, kMouseRight = 0x02, kMouseMiddle = 0x10 };
inline constexpr int kWheelDelta = 120;

struct QWindowMessage {
    WindowHandle window = nullptr; // null for a thread message (quit)
    std::uint32_t message = kMessageNull;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Positions are client pixels of the game picture (below any menu band): x in the low 16 bits,
// y in the next 16, each signed.
constexpr std::intptr_t MakePointParam(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int PointParamX(std::intptr_t lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
constexpr int PointParamY(std::intptr_t lParam) { return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF); }

// The wheel delta carried in wParam.
constexpr int WheelDeltaOf(std::uintptr_t wParam) { return static_cast<int>(static_cast<std::intptr_t>(wParam)); }
