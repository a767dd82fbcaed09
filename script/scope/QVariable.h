#pragma once
// One declared script variable: the elements of a "#" or a "$" variable.
#include <string>
#include <vector>

#include "foundation/types/QValue.h"

struct QVariable {
    std::vector<std::int64_t> numbers;   // "#": fixed-point elements
    std::vector<std::string> strings;    // "$": CP932 strings
};
