#pragma once
// Opens a file or a web address with the desktop's viewer (xdg-open), started with an argument
// vector, never through a shell. Texts are UTF-8 (host form).
#include <string>
#include <string_view>

// True for "http://" or "https://" (either case) followed by at least one byte, without
// control characters or blanks.
bool IsWebAddress(std::string_view address);

// Starts xdg-open with target as its one argument and returns at once; false when it could not
// be started. The child is reaped in the background.
bool OpenWithDesktop(const std::string& target);

// The program started by OpenWithDesktop ("xdg-open"); tests put a recorder in its place.
void SetDesktopOpenProgram(const std::string& program);
