/*
 * Fills the global 512-entry cosine table once, however many threads call BuildCosTable.
 */
#include "foundation/runtime/CosTable.h"

#include <cmath>
#include <mutex>
#include <numbers>

std::int32_t CosTable[512];

void BuildCosTable()
{
    static std::once_flag built;
    // call_once makes concurrent first callers wait until the table is complete; e.g. entry 256 is
    // cos(pi) * 65536 = -65536.
    std::call_once(built, [] {
        for (int i = 0; i < 512; ++i)
            CosTable[i] = static_cast<std::int32_t>(std::cos(i * std::numbers::pi / 256.0) * 65536.0);
    });
}
