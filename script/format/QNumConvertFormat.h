#pragma once
// How a fixed-point number is written as text: parsed from a short format
// string of letters and numbers ("D2", "I5F0", "CD0", "L0G100"...).
#include <cstdint>
#include <string_view>

#include "foundation/types/QValue.h"

struct QNumConvertFormat {
    bool m_FullWidth = false;       // W: widen the finished text
    bool m_PlusSign = false;        // P: "+" before a positive number
    bool m_ZeroSign = false;        // Z: "±" (or "=") before zero
    bool m_MinusSign = true;        // M: "-" before a negative number
    bool m_SpaceSign = false;       // S: a blank where no sign is written
    bool m_Comma = false;           // C: thousands separated by ","
    bool m_ZeroSignEqual = false;   // the zero sign is "=" (set by counters, no letter)
    std::int32_t m_PointMode = 0;   // 0 point when decimals show, 1 always (A), 2 never (N)
    std::int32_t m_MaxDigits = -1;  // X: integer digits kept; -1 or 0: no limit
    std::int32_t m_PadWidth = -1;   // I: integer positions below this are filled; -1: none
    std::int32_t m_Decimals = -1;   // D: 0 to 8; -1: as many as needed
    char m_FillChar[3] = {' ', 0, 0};  // F: one byte or a double-byte character, zero-ended
    QFixed m_Lower = 0;             // L
    bool m_HasLower = false;
    QFixed m_Upper = 0;             // G
    bool m_HasUpper = false;
    std::int32_t m_RoundMode = 0;   // R: 0 half up (O), 1 down (D), 2 up (U)

    void Reset();
    // Reset, then no minus sign unless the format holds "M", then the letters.
    void StrToFormat(std::string_view format);
    // Largest byte length DoubleToStr can give with this format, before widening.
    std::int32_t GetMaxLength() const;

    std::size_t FillLength() const { return m_FillChar[1] != 0 ? 2 : 1; }
};
