#pragma once
// The values of one definition key in file order: numbers from '#' lines,
// strings from '$' lines (a key holds one kind, since its sigil is part of it).
// The read cursor lives in the QScriptFile that reads them, so one parsed file
// can be shared by several readers.
#include <string>
#include <vector>

#include "foundation/types/QValue.h"

struct QDefinitionValues {
    std::vector<QFixed> m_Numbers;
    std::vector<std::string> m_Strings;
};
