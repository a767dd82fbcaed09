#pragma once
// Both directions between SDL scancodes and the engine's keyboard codes (KeyCodes.h). The
// window layer's table (platform/window/ScanCode.h) is the one source; this adds the way back.

// The engine's code of an SDL scancode; 0 for keys the engine has no code for.
int KeyCodeFromScancode(int sdlScancode);
// The SDL scancode of an engine code (the lowest one mapped to it); 0 when none.
int ScancodeFromKeyCode(int keyCode);
