#pragma once
// One row of AlphaFromRule: each pixel keeps its colour and takes alpha[rule & 0xFF]
// (alpha entries hold the alpha byte in place, the colour bits 0).
#include <cstdint>

inline void AlphaRuleRowScalar(uint32_t* row, const uint32_t* rule, int n, const uint32_t* alpha)
{
    for (int i = 0; i < n; ++i)
        row[i] = (row[i] & 0xFFFFFFu) | alpha[rule[i] & 0xFF];
}

void AlphaRuleRowAvx2(uint32_t* row, const uint32_t* rule, int n, const uint32_t* alpha);
