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
// The same with its folder's real path ("." and ".." and links of the folder followed) and
// the program's own name as started: one name for every way of typing one program's path,
// while two links to one runtime in a folder keep names of their own.
bool GetCanonicalModulePath(std::string& enginePath);
