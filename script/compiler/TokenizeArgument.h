#pragma once
// Scans one argument of a command line (or an expression embedded in a message
// text) into a postfix token list.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/types/QValue.h"
#include "script/compiler/QParsedLine.h"

// Scans from position; returns where the next argument starts (after the ','
// or '}' that ended this one, after the byte that stopped it on an error, or
// text.size()). In variable mode the variable's name goes to varName and the
// tokens are its subscript expression (empty when it has none). Errors are
// reported with line when it is not null.
std::size_t TokenizeArgument(std::string_view text, std::size_t position, bool isVariable,
                             const QParsedLine* line, std::vector<QValue>& tokens, std::string& varName);
