#pragma once
// One source line compiled at load time.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/types/QValue.h"

// One compiled command argument.
struct QParsedArg {
    char m_Letter = 0;              // 'N','S','A','n','s','a', or 0 beyond the signature
    std::vector<QValue> m_Tokens;   // postfix order
    std::string m_VarName;          // for n, s and a: the variable with its sigil
    // The token list was evaluated at load time into its one value. A one-token
    // list of a variable argument is only taken as is when this is set.
    bool m_Folded = false;
};

struct QParsedLine {
    // -1 a label (or a command line whose name is malformed: passed over),
    // 0 a text line, else the command number.
    std::int32_t m_Id = 0;
    std::vector<QParsedArg> m_Args;
    std::string m_Text;
    std::int32_t m_Line = 0;        // 1-based source line
};
