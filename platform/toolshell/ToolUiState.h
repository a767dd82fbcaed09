#pragma once
// Platform-internal: what a tool window hands its CToolUi for one frame.
#include "platform/toolshell/ToolUi.h"

#include <SDL.h>

#include <vector>

struct CToolUi::State {
    std::vector<SDL_Scancode> pressed; // since the frame before, auto-repeat excluded
};
