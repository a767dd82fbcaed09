#pragma once
// Menu texts at the seam: code page 932 to UTF-8 with the "&" access-key marks dropped ("&&"
// stands for one "&").
#include <string>
#include <string_view>

std::string MenuTextToUtf8(std::string_view cp932);
