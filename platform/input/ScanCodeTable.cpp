/*
 * Maps SDL scancodes to engine key codes through the window layer's table. It builds a reverse
 * array once, from engine code back to scancode.
 */
#include "platform/input/ScanCodeTable.h"

#include "platform/input/KeyCodes.h"
#include "platform/window/ScanCode.h"

#include <SDL.h>

#include <array>

namespace {

const std::array<int, kKeyCodeCount>& ReverseTable()
{
    static const std::array<int, kKeyCodeCount> table = [] {
        std::array<int, kKeyCodeCount> t{};
        // Going from the highest scancode down lets lower ones overwrite, so each code keeps its
        // lowest scancode; scancode 0 is never entered.
        for (int sc = SDL_NUM_SCANCODES - 1; sc > 0; --sc)
            if (int code = ScanCodeFromSdl(sc); code != 0)
                t[static_cast<std::size_t>(code)] = sc;
        return t;
    }();
    return table;
}

} // namespace

int KeyCodeFromScancode(int sdlScancode) { return ScanCodeFromSdl(sdlScancode); }

int ScancodeFromKeyCode(int keyCode)
{
    if (keyCode < 0 || keyCode >= kKeyCodeCount)
        return 0;
    return ReverseTable()[static_cast<std::size_t>(keyCode)];
}
