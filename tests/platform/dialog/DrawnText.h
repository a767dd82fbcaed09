#pragma once
// Reading back what a modal ImGui frame drew (call from a modal frame hook).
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
