#pragma once
// Platform-internal: both directions between SDL scancodes and the engine's keyboard codes
// (KeyCodes.h), the PC set-1 numbering that the engine's key tables use (extended keys carry
// 0x80: up arrow 0xC8, right Ctrl 0x9D). The window's key messages, the keyboard device and
// the injected test input all map through this one table.

// The engine's code of an SDL scancode (SDL_Scancode as an int); 0 for keys the engine has
// no code for.
int KeyCodeFromScancode(int sdlScancode);
// The SDL scancode of an engine code (the lowest one mapped to it); 0 when none.
int ScancodeFromKeyCode(int keyCode);
