#pragma once
// The records of the counter content: number formats with their cell animations and rules,
// and the counters and one-shot displays drawn in them.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/types/QValue.h"
#include "script/format/QNumConvertFormat.h"

// While a counter's value satisfies the comparison, it is drawn in the target format.
struct QCounterRule {
    int m_Target = 0;
    int m_Compare = 0;  // 0 a<v<b, 1 a<=v<=b, 2 v>a, 3 v>=a, 4 v<b, 5 v<=b, 6 v=a, 7 v!=a
    QFixed m_First = 0;
    QFixed m_Second = 0;

    bool Holds(QFixed v) const;
};

struct QCounterFormat {
    // A drawing never needs more cells than this.
    static constexpr int kMaxCells = 64;
    // The characters that have cells besides the digits, in the order of m_SignAnimes.
    static constexpr char kSigns[6] = {'+', '=', '-', ' ', '.', ','};

    int m_StepX = 0;  // advance from one cell to the next
    int m_StepY = 0;
    int m_Alignment = 7;  // 1-9, as the origin codes
    int m_CellCount = 0;  // the most cells a number in this format needs
    int m_Reserved = 0;   // the handles a counter in this format holds
    int m_DigitAnime = -1;  // the animation of '0'; '1' to '9' follow
    int m_PrefixAnime = -1;
    int m_SuffixAnime = -1;
    std::array<int, 6> m_SignAnimes{-1, -1, -1, -1, -1, -1};
    QNumConvertFormat m_Number;
    std::vector<QCounterRule> m_Rules;

    // The animation of one character of a formatted number, -1 for none.
    int CharAnime(char c) const;
};

struct QCounterRecord {
    int m_Number = -1;  // the script's counter number, -1 for fixed counters and displays
    int m_X = 0;
    int m_Y = 0;
    int m_Format = -1;
    int m_ShownFormat = -1;
    QFixed m_Value = -1;
    bool m_Shown = false;
    int m_FirstHandleId = -1;
    int m_GroupKey = -1;
};
