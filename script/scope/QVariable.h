#pragma once
// One declared script variable: the elements of a "#" or a "$" variable. 16 bytes, and one block
// per list that has elements: a save file's variable of no element takes 12 bytes.
#include "foundation/types/QValue.h"
#include "script/scope/QElements.h"
#include "script/scope/QVarText.h"

struct QVariable {
    QElements<QFixed> numbers;     // "#": fixed-point elements
    QElements<QVarText> strings;   // "$": CP932 strings
};
