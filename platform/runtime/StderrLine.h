#pragma once
// One line of the engine's own text (code page 932) on the terminal, as UTF-8.
#include <string_view>

// Writes the text and a line feed to stderr in one write.
void WriteStderrLine(std::string_view cp932);
