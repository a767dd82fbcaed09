#pragma once
// Keyboard scan codes in the PC set-1 numbering that the engine's key tables use (extended keys
// carry 0x80: up arrow 0xC8, right Ctrl 0x9D). 0 means a key without a code.
#include <cstdint>

// Platform-internal: the code of an SDL scancode (SDL_Scancode as an int).
std::uint8_t ScanCodeFromSdl(int sdlScancode);
