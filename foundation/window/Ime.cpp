/*
 * Remembers the last text-input switch, so a repeated call skips the platform.
 */
#include "foundation/window/Ime.h"

#include "platform/window/TextInput.h"

namespace {
enum class ImeState { Unset, Enabled, Disabled };
// Unset at start, so the first call of either kind always reaches the platform.
ImeState g_ImeState = ImeState::Unset;
} // namespace

void EnableIME()
{
    if (g_ImeState == ImeState::Enabled)
        return;
    g_ImeState = ImeState::Enabled;
    SetTextInputEnabled(true);
}

void DisableIME()
{
    if (g_ImeState == ImeState::Disabled)
        return;
    g_ImeState = ImeState::Disabled;
    SetTextInputEnabled(false);
}
