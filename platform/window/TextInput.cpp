/*
 * Turns process-wide SDL text input on or off on the primary thread, counting each call in an
 * atomic counter that tests read.
 */
#include "platform/window/TextInput.h"

#include "platform/window/WindowSystem.h"

#include <SDL.h>

#include <atomic>

namespace {
std::atomic<int> g_Switches{0};
}

void SetTextInputEnabled(bool enabled)
{
    ++g_Switches;
    if (!InitWindowSystem())
        return;
    RunOnPrimaryThread([&] {
        if (enabled)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
}

int GetTextInputSwitchCount() { return g_Switches.load(); }
