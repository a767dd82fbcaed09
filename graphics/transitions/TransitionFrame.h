#pragma once
// The frame every transition routine shares, and the drawing of its pieces.
#include <algorithm>
#include <cstdint>

#include "graphics/surface/DrawSurface.h"
#include "graphics/transitions/TransitionRand.h"

struct TransitionCall {
    IDrawSurface* target;
    IDrawSurface* picture;
    int x;
    int y;
    int phase;
    int kind;
    int alpha;
    RECT* clip;

    bool HasValidKind() const { return static_cast<unsigned>(kind) <= 3; }
};

// Draws one piece with the call's blit kind; a kind outside 0..3 draws nothing.
int DrawTransitionBlit(const TransitionCall& call, int X, int Y, const RECT* sourceRect, const int* size);

// The pieces of one partial phase, clipped to the picture (0..w-1, 0..h-1).
class CTransitionPieces {
public:
    CTransitionPieces(const TransitionCall& call, int width, int height)
        : m_Call(call), w(width), h(height) {}

    // Source rectangle (l, t, r, b) of the picture drawn with its top-left at (X, Y)
    // of the target; the parts outside the picture are cut off (the target position
    // follows the cut), an empty piece draws nothing.
    void Piece(int l, int t, int r, int b, int X, int Y)
    {
        if (l < 0) { X -= l; l = 0; }
        if (t < 0) { Y -= t; t = 0; }
        r = std::min(r, w);
        b = std::min(b, h);
        if (l >= r || t >= b)
            return;
        const RECT source{l, t, r, b};
        DrawTransitionBlit(m_Call, X, Y, &source, nullptr);
    }
    // A piece drawn in its own place.
    void InPlace(int l, int t, int r, int b) { Piece(l, t, r, b, m_Call.x + l, m_Call.y + t); }
    // A source rectangle inside the picture, scaled to (dw, dh); a size of 0 or less draws nothing.
    void Stretched(const RECT& source, int X, int Y, int dw, int dh)
    {
        if (dw <= 0 || dh <= 0 || source.left >= source.right || source.top >= source.bottom)
            return;
        const int size[2] = {dw, dh};
        DrawTransitionBlit(m_Call, X, Y, &source, size);
    }

    // Visits the bw x bh blocks cut from the picture's top-left corner, rows of blocks
    // from the top, each from the left: fn(c, r, clipped width, clipped height).
    template <class Fn>
    void ForEachBlock(int bw, int bh, Fn&& fn) const
    {
        for (int r = 0; r < h; r += bh)
            for (int c = 0; c < w; c += bw)
                fn(c, r, std::min(bw, w - c), std::min(bh, h - r));
    }

    const TransitionCall& m_Call;
    const int w;
    const int h;
    // TransitionRandomTable for the routines that asked RunTransition for it; null when
    // it could not be had (those routines then draw nothing).
    const uint8_t* m_RandomTable = nullptr;
};

enum class ETransitionTables { None, Random };

// The common frame: phase <= 0 nothing (0); phase >= 256 the whole picture with the
// kind's blit (its result); a kind outside 0..3 at phase 256 or more returns 0 without
// computing pieces; else (the shared tables made sure of first, when asked for) the
// picture's size, and the routine's pieces when it is not empty (0).
template <class Pieces>
int RunTransition(const TransitionCall& call, Pieces&& pieces, ETransitionTables tables = ETransitionTables::None)
{
    if (call.phase <= 0)
        return 0;
    if (call.phase >= 256)
        return call.HasValidKind() ? DrawTransitionBlit(call, call.x, call.y, nullptr, nullptr) : 0;
    const uint8_t* randomTable = tables == ETransitionTables::Random ? EnsureTransitionTables() : nullptr;
    int w = 0, h = 0;
    call.picture->GetSize(&w, &h);
    if (w <= 0 || h <= 0)
        return 0;
    CTransitionPieces drawer(call, w, h);
    drawer.m_RandomTable = randomTable;
    pieces(drawer);
    return 0;
}

// Integer helpers the families share: >> on negative values is arithmetic (C++20).
inline int64_t Sqr64(int64_t v) { return v * v; }

// The argument list of a numbered routine, and the call record made from it.
#define QLS_TRANSITION_ARGS \
    IDrawSurface *target, IDrawSurface *picture, int x, int y, int phase, int kind, int alpha, RECT *clip
#define QLS_TRANSITION_CALL TransitionCall{target, picture, x, y, phase, kind, alpha, clip}
