#include "platform/runtime/QuietLibraries.h"

#include <SDL.h>

#include <cstdlib>
#include <dlfcn.h>

namespace {

// ALSA's handler type: file, line, function, error number, then a printf format and its values.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    // The same library SDL opens later: dlopen hands out the one loaded copy, and the handler
    // set here stays for it. Kept open for the process's life.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] != '\0';
}

} // namespace

void QuietHarmlessLibraryMessages()
{
    QuietAlsa();
    if (IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}
