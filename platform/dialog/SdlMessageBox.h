#pragma once
// Platform-internal: SDL's own message box, for where no renderer can be had for ours.
#include "platform/dialog/MessageBox.h"

#include <SDL.h>

// Shows the box and sets answer; false (answer untouched) when it could not be shown.
bool ShowSdlMessageBox(const CMessageBoxRequest& request, int& answer);

// For tests: stands in for SDL_ShowMessageBox, to see what the box is handed (null gives SDL's
// back).
using SdlMessageBoxShower = int (*)(const SDL_MessageBoxData* data, int* button);
void SetSdlMessageBoxShowerForTest(SdlMessageBoxShower shower);
