#pragma once
// Reading back what a modal ImGui frame drew (call from a modal frame hook), and the pointer
// input given to a window of SDL's dummy driver.
#include <SDL.h>
#include <imgui.h>

#include <string>

// The UTF-8 text in code page 932 (fails the test when it has no such form).
std::string Cp932(const std::string& utf8);
// The text the frame drew, in drawing order: every glyph quad of the draw lists turned back into
// its character through the font's glyph table. A character the font lacks is drawn, and read
// back, as its fallback "?".
std::string DrawnText();
// The top-left window corner of the first glyph of ch in the frame's draw lists.
bool FindGlyph(unsigned ch, ImVec2& at);

// The pointer moved to (x, y) of the window: the dummy driver moves SDL's pointer but tells no
// window, so the move is told too.
void PushMouseMove(SDL_Window* window, int x, int y);
// The left button pressed or released at (x, y) of the window.
void PushMouseButton(SDL_Window* window, bool down, int x, int y);
