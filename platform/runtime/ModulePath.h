#pragma once
// The module path: the absolute path the program was started by (argv[0] made absolute
// against the working folder, or found on $PATH), not the target of a link, so "Foo", a
// link to the runtime, plays the folder beside it named after itself.
#include <string>

// Records argv[0]; call once at the start of main.
void SetHostModulePath(const char* argv0);
// The module path in host form (UTF-8); empty when unknown.
std::string GetHostModulePath();
// The module path in engine form ("Z:\...\Foo"); false when unknown or not CP932.
bool GetModulePath(std::string& enginePath);
