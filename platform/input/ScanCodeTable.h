#pragma once
// The table between SDL scancodes and the engine's keyboard codes (KeyCodes.h).

// The engine's code of an SDL scancode; 0 for keys the engine has no code for.
int KeyCodeFromScancode(int sdlScancode);
// The SDL scancode of an engine code (the first one mapped to it); 0 when none.
int ScancodeFromKeyCode(int keyCode);
