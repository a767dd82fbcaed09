/*
 * Counts users of SDL's event subsystem under one mutex. The first AcquireInputDevices starts the
 * subsystem and resets the keyboard and mouse devices, and the last matching ReleaseInputDevices
 * quits it.
 */
#include "platform/input/InputDevices.h"

#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"

#include <SDL.h>

#include <mutex>

namespace {
std::mutex g_Lock; // guards g_Users
int g_Users = 0;
} // namespace

bool AcquireInputDevices()
{
    std::lock_guard lock(g_Lock);
    if (g_Users == 0) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            return false;
        GetKeyboardDevice().Reset();
        GetMouseDevice().Reset();
    }
    ++g_Users;
    return true;
}

void ReleaseInputDevices()
{
    std::lock_guard lock(g_Lock);
    // A release with no users is ignored, so the count never goes negative.
    if (g_Users == 0)
        return;
    if (--g_Users == 0)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
