#pragma once
// Platform-internal: the tool shell's texts come in as code page 932 and are drawn as UTF-8.
#include <string>
#include <string_view>

// The text in UTF-8, cut at its first NUL byte; the bytes as they are when they are not code
// page 932.
std::string ToolUtf8(std::string_view cp932);
