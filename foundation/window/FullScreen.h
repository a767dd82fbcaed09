#pragma once

// The process-wide full-screen flag (false at start). Only the screen's display-mode switch
// writes it; windows read it when they are created or arranged.
bool IsFullScreen();
void SetFullScreenFlag(bool fullScreen);
