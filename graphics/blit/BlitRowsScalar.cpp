// The reference rows: one pixel at a time, channel by channel.
#include <cstring>
#include <utility>

#include "graphics/blit/BlitPixel.h"

namespace {

// Each destination pixel is replaced by Apply on the source pixel and its own old value; mirrored
// rows step the source pointer backwards.
template <EBlitOp Op, bool Mmx, bool Mirror>
void ScalarRow(uint32_t* dst, const uint32_t* src, int n, const SBlitParams& p)
{
    for (int i = 0; i < n; ++i)
        dst[i] = blitpixel::Apply<Op, Mmx>(Mirror ? src[-i] : src[i], dst[i], p);
}

template <bool Mmx, bool Mirror, size_t... I>
constexpr void Fill(BlitRowFn* rows, std::index_sequence<I...>)
{
    ((rows[I] = &ScalarRow<EBlitOp(I), Mmx, Mirror>), ...);
}

template <bool Mmx>
constexpr SBlitRowTable MakeTable()
{
    SBlitRowTable table{};
    Fill<Mmx, false>(table.rows[0], std::make_index_sequence<kBlitOpCount>());
    Fill<Mmx, true>(table.rows[1], std::make_index_sequence<kBlitOpCount>());
    return table;
}

// Built at compile time, so both tables exist before any dynamic initialisation runs.
constexpr SBlitRowTable g_Plain = MakeTable<false>();
constexpr SBlitRowTable g_Mmx = MakeTable<true>();

}  // namespace

const SBlitRowTable& GetScalarBlitRows(bool mmx) { return mmx ? g_Mmx : g_Plain; }
