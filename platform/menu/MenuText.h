#pragma once
// Menu texts at the seam: code page 932 to UTF-8 with the "&" access-key marks dropped ("&&"
// stands for one "&"), and the access key a mark names.
#include <string>
#include <string_view>

std::string MenuTextToUtf8(std::string_view cp932);
// The letter or digit after the first single "&", in lower case; 0 when the text marks none
// (or marks a byte that is no ASCII letter or digit).
char MenuAccessKey(std::string_view cp932);
