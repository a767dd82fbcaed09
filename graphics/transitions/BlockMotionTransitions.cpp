// Block motions (48-57): every block drawn from its own place in the picture, only
// its target position moving: along its ray from the centre, on a spiral, turned
// about the centre, or sliding down into its cell. Products run in 64 bits.
#include <cmath>
#include <vector>

#include "foundation/runtime/MulDiv.h"
#include "graphics/transitions/TransitionCos.h"
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"
#include "graphics/transitions/TransitionRand.h"

namespace {

// A block's ray from the picture's centre: n = (int)|(u, v)| and the unit vector times 256
// (u' = (u * 256) / n, v' likewise; both 0 at the centre, and |u'|, |v'| <= 256).
struct BlockRay {
    int32_t n;
    int16_t unitU, unitV;
};

// The rays of every block of a w x h picture cut into bw x bh blocks, in block order. They
// depend only on the block's place, so each block shape keeps the table of the last picture
// size it was asked for: a transition computes it on its first frame and reads it after.
const BlockRay* BlockRays(int w, int h, int bw, int bh)
{
    struct Table {
        int w = 0, h = 0, bw = 0, bh = 0;
        std::vector<BlockRay> rays;
    };
    static Table tables[4];  // the shapes in use: 4 x 2, 2 x 2, 4 x 4, 8 x 8
    Table* table = nullptr;
    for (Table& t : tables)
        if (!table && t.bw == bw && t.bh == bh)
            table = &t;
    for (Table& t : tables)
        if (!table && t.bw == 0)
            table = &t;
    if (!table)
        table = &tables[0];
    if (table->w != w || table->h != h || table->bw != bw || table->bh != bh) {
        table->w = 0;  // matches no size until the table is whole
        table->rays.clear();
        for (int r = 0; r < h; r += bh)
            for (int c = 0; c < w; c += bw) {
                const int64_t u = c - w / 2, v = r - h / 2;
                const auto n = static_cast<int64_t>(std::sqrt(static_cast<double>(u * u + v * v)));
                table->rays.push_back(BlockRay{static_cast<int32_t>(n), static_cast<int16_t>(n ? (u * 256) / n : 0),
                                               static_cast<int16_t>(n ? (v * 256) / n : 0)});
            }
        table->w = w;
        table->h = h;
        table->bw = bw;
        table->bh = bh;
    }
    return table->rays.data();
}

// What a block's offset is computed from.
struct BlockMotion {
    const uint8_t* table;  // TransitionRandomTable (null only where unused)
    int w, h;              // the picture's size
    int c, r, j;           // the block's top-left pixel and its row of blocks
    int64_t u, v;          // from the picture's centre to the block's corner
    const BlockRay& ray;   // n and (u', v')
    int64_t travel;        // L: the remaining travel
    int angle;             // a = (256 - p) * 2, one turn over the transition
    int R(int i) const { return table[i & 255]; }
    int64_t N() const { return ray.n; }
    // (u', v'): the unit vector of the ray times 256, 0 at the centre.
    int64_t UnitU() const { return ray.unitU; }
    int64_t UnitV() const { return ray.unitV; }
    int K1() const { return 26 * j; }
    int K2() const { return 1 + 38 * j; }
};

// Draws every BW x BH block at its place plus offset(motion) = {dx, dy}. Without the
// random table, routines that read it draw nothing.
template <int BW, int BH, class Offset>
int BlockMotionRun(const TransitionCall& call, bool needsTable, Offset&& offset)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const uint8_t* table = pieces.m_RandomTable;
        if (!table && needsTable)
            return;
        const int w = pieces.w, h = pieces.h;
        const int64_t travel = (w + h) - ((static_cast<int64_t>(call.phase) * (w + h)) >> 8);
        const int angle = (256 - call.phase) * 2;
        const BlockRay* ray = BlockRays(w, h, BW, BH);
        for (int r = 0, j = 0; r < h; r += BH, ++j) {
            const int ch = std::min(BH, h - r);
            for (int c = 0; c < w; c += BW, ++ray) {
                const BlockMotion m{table, w, h, c, r, j, c - w / 2, r - h / 2, *ray, travel, angle};
                int64_t dx = 0, dy = 0;
                offset(m, dx, dy);
                pieces.BlockOrPiece<BW, BH>(c, r, std::min(BW, w - c), ch, static_cast<int>(call.x + c + dx),
                                            static_cast<int>(call.y + r + dy));
            }
        }
    }, ETransitionTables::Random);
}

// 48, 49: a random fraction of the remaining travel along the ray.
void Radial(const BlockMotion& m, int64_t& dx, int64_t& dy)
{
    dx = (m.R(m.K1() + m.c) * m.UnitU() * m.travel) >> 16;
    dy = (m.R(m.K2() + m.c) * m.UnitV() * m.travel) >> 16;
}

template <int B>
int Rotation(const TransitionCall& call)
{
    return BlockMotionRun<B, B>(call, false, [](const BlockMotion& m, int64_t& dx, int64_t& dy) {
        const int64_t cosA = TransitionCos(m.angle), sinA = TransitionCos(m.angle - 128);
        // The turned corner's position about the centre, made relative to the block's place.
        dx = m.w / 2 + ((cosA * m.u) >> 16) - ((sinA * m.v) >> 16) - m.c;
        dy = m.h / 2 + ((cosA * m.v) >> 16) + ((sinA * m.u) >> 16) - m.r;
    });
}

// 56 (g = 8), 57 (g = 16): cells slide down into place after a random delay.
int Drop(const TransitionCall& call, int g)
{
    const int rowStride = g == 8 ? 104 : 208;
    const int start = g == 8 ? 144 : 136;  // t at which a cell appears
    const int landed = g == 8 ? 272 : 264;
    const int shift = g == 8 ? 4 : 3;
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const uint8_t* table = pieces.m_RandomTable;
        if (!table)
            return;
        pieces.ForEachBlock(g, g, [&](int c, int r, int cw, int ch) {
            const int j = r / g;
            const int delay = table[(rowStride * j + (c >> 3)) & 255];
            const int t = call.phase + (delay >> 1);
            if (t < start)
                return;
            const int l = t >= landed ? g : (t >> shift) - g;
            pieces.Piece(c, r, c + cw, r + std::min(l, ch), call.x + c, call.y + r + g - l);
        });
    }, ETransitionTables::Random);
}

}  // namespace

// Radial as an object, so that the block loop inlines it.
constexpr auto kRadial = [](const BlockMotion& m, int64_t& dx, int64_t& dy) { Radial(m, dx, dy); };

int TransitionEffect48(QLS_TRANSITION_ARGS) { return BlockMotionRun<4, 2>(QLS_TRANSITION_CALL, true, kRadial); }
int TransitionEffect49(QLS_TRANSITION_ARGS) { return BlockMotionRun<2, 2>(QLS_TRANSITION_CALL, true, kRadial); }

// Spiral: the radial offsets scaled by cos(p pi / 128) and -sin(p pi / 128).
int TransitionEffect50(QLS_TRANSITION_ARGS)
{
    return BlockMotionRun<4, 2>(QLS_TRANSITION_CALL, true, [](const BlockMotion& m, int64_t& dx, int64_t& dy) {
        Radial(m, dx, dy);
        dx = (dx * TransitionCos(m.angle)) >> 16;
        dy = (dy * TransitionCos(m.angle - 128)) >> 16;
    });
}

// Swirl: the ray turned by the phase, no random bytes.
int TransitionEffect51(QLS_TRANSITION_ARGS)
{
    return BlockMotionRun<4, 2>(QLS_TRANSITION_CALL, false, [](const BlockMotion& m, int64_t& dx, int64_t& dy) {
        if (m.N() == 0)
            return;
        const int64_t u2 = ((TransitionCos(m.angle - 128) * m.u * 256) >> 16) / m.N();
        const int64_t v2 = ((TransitionCos(m.angle) * m.v * 256) >> 16) / m.N();
        dx = (u2 * m.travel) >> 8;
        dy = (v2 * m.travel) >> 8;
    });
}

// Sway: offsets scaled by cos of a quarter of the angle (across) and -sin of it (down).
int TransitionEffect52(QLS_TRANSITION_ARGS)
{
    return BlockMotionRun<4, 2>(QLS_TRANSITION_CALL, false, [](const BlockMotion& m, int64_t& dx, int64_t& dy) {
        dx = MulDivPow2(m.travel, m.u * TransitionCos(m.angle >> 2), 24);
        dy = MulDivPow2(m.travel, m.v * TransitionCos(m.angle - 128), 24);
    });
}

int TransitionEffect53(QLS_TRANSITION_ARGS) { return Rotation<2>(QLS_TRANSITION_CALL); }
int TransitionEffect54(QLS_TRANSITION_ARGS) { return Rotation<4>(QLS_TRANSITION_CALL); }
int TransitionEffect55(QLS_TRANSITION_ARGS) { return Rotation<8>(QLS_TRANSITION_CALL); }
int TransitionEffect56(QLS_TRANSITION_ARGS) { return Drop(QLS_TRANSITION_CALL, 8); }
int TransitionEffect57(QLS_TRANSITION_ARGS) { return Drop(QLS_TRANSITION_CALL, 16); }
