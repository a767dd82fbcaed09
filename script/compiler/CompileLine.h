#pragma once
// Compiles one source line against the command signatures.
#include <cstdint>
#include <string_view>

#include "script/compiler/QParsedLine.h"
#include "script/scope/QScope.h"

// The letter of argument k (0-based) of a signature, or 0 with the message
// "引数が多すぎます." when the signature has none for it.
char GetSignatureLetter(std::string_view signature, std::int32_t k);

// Labels get -1, text lines 0, command lines their number and compiled
// arguments; arguments without variables are evaluated here. A command line
// whose name is malformed is reported and gets -1 (passed over when run).
// Errors are reported and the line is still filled in.
void CompileLine(std::string_view text, std::int32_t line, QParsedLine& out);

// The private, always empty scope over which constant arguments are folded.
extern QScope g_CompileScope;
