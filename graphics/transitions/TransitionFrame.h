#pragma once
// The frame every transition routine shares, and the drawing of its pieces.
#include <algorithm>
#include <cstdint>
#include <cstring>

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

    // Makes every piece a plain row copy, cut to the target, when the call allows it: kind 0
    // (the opaque blit copies every pixel as it is), no clip, and a target and a picture that
    // are plain memory surfaces apart from each other. Otherwise the blit draws each piece;
    // the pixels are the same either way.
    void PrepareDirectCopy();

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
        if (m_Target) {
            CopyClipped(l, t, r, b, X, Y);
            return;
        }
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

    // A whole bw x bh block of the picture at (c, r), drawn at (X, Y): straight into the
    // target when it lies wholly inside, else as a piece.
    template <int BW, int BH>
    void Block(int c, int r, int X, int Y)
    {
        if (m_Target && X >= 0 && Y >= 0 && X <= m_TargetW - BW && Y <= m_TargetH - BH) {
            const uint32_t* from = m_Picture + static_cast<size_t>(r) * m_PictureStride + c;
            uint32_t* to = m_Target + static_cast<size_t>(Y) * m_TargetStride + X;
            for (int k = 0; k < BH; ++k, from += m_PictureStride, to += m_TargetStride)
                std::memcpy(to, from, BW * 4);
            return;
        }
        Piece(c, r, c + BW, r + BH, X, Y);
    }
    // Block (c, r) of BW x BH as cut to the picture (cw x ch) at (X, Y): Block when whole.
    template <int BW, int BH>
    void BlockOrPiece(int c, int r, int cw, int ch, int X, int Y)
    {
        if (cw == BW && ch == BH)
            Block<BW, BH>(c, r, X, Y);
        else
            Piece(c, r, c + cw, r + ch, X, Y);
    }

    // True when PrepareDirectCopy found the pieces may be copied straight.
    bool CopiesDirect() const { return m_Target != nullptr; }
    // Copying straight only: row r of the picture in its own place, where the pixels of the
    // columns c with mask[c & 15] = ~0 are drawn and those with 0 keep what the target
    // holds. In-place pieces never move a pixel, so their order does not matter and the
    // lines of a column pattern may be drawn row by row.
    void InPlaceRowPattern(int r, const uint32_t (&mask)[16])
    {
        const int64_t X = m_Call.x, Y = int64_t(m_Call.y) + r;
        if (Y < 0 || Y >= m_TargetH)
            return;
        const int64_t left = std::max<int64_t>(0, -X);  // picture columns inside the target
        const int64_t right = std::min<int64_t>(w, m_TargetW - X);
        const uint32_t* from = m_Picture + static_cast<size_t>(r) * m_PictureStride;
        uint32_t* to = m_Target + static_cast<size_t>(Y) * m_TargetStride;
        const auto put = [&](int64_t c, uint32_t keep) { to[X + c] = (from[c] & keep) | (to[X + c] & ~keep); };
        int64_t c = left;
        for (; c < right && (c & 15) != 0; ++c)
            put(c, mask[c & 15]);
        for (; c + 16 <= right; c += 16)
            for (int k = 0; k < 16; ++k)
                put(c + k, mask[k]);
        for (; c < right; ++c)
            put(c, mask[c & 15]);
    }
    // The mask for InPlaceRowPattern of a pattern of 1, 2, 4, 8 or 16 columns (shown[c % period]).
    template <class Shown>
    static void RowMask(uint32_t (&mask)[16], int period, Shown&& shown)
    {
        for (int k = 0; k < 16; ++k)
            mask[k] = shown(k % period) ? ~0u : 0u;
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

private:
    // The opaque blit's own clipping of a piece inside the picture to the target, without its
    // set-up (64 bits, as there: positions may lie far outside), then the rows copied.
    void CopyClipped(int l, int t, int r, int b, int X, int Y)
    {
        int64_t sl = l, st = t, dl = X, dt = Y;
        if (dl < 0) { sl -= dl; dl = 0; }
        if (dt < 0) { st -= dt; dt = 0; }
        const int64_t sr = std::min<int64_t>(r, sl + (m_TargetW - dl));
        const int64_t sb = std::min<int64_t>(b, st + (m_TargetH - dt));
        if (sl >= sr || st >= sb)
            return;
        const uint32_t* from = m_Picture + static_cast<size_t>(st) * m_PictureStride + sl;
        uint32_t* to = m_Target + static_cast<size_t>(dt) * m_TargetStride + dl;
        const size_t bytes = static_cast<size_t>(sr - sl) * 4;
        for (int64_t k = st; k < sb; ++k, from += m_PictureStride, to += m_TargetStride)
            std::memcpy(to, from, bytes);
    }

    // Set by PrepareDirectCopy when pieces may be copied straight: first pixels and row
    // strides (in pixels) of the target and the picture.
    uint32_t* m_Target = nullptr;
    const uint32_t* m_Picture = nullptr;
    size_t m_TargetStride = 0;
    size_t m_PictureStride = 0;
    int m_TargetW = 0;
    int m_TargetH = 0;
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
    drawer.PrepareDirectCopy();
    pieces(drawer);
    return 0;
}

// Integer helpers the families share: >> on negative values is arithmetic (C++20).
inline int64_t Sqr64(int64_t v) { return v * v; }

// The argument list of a numbered routine, and the call record made from it.
#define QLS_TRANSITION_ARGS \
    IDrawSurface *target, IDrawSurface *picture, int x, int y, int phase, int kind, int alpha, RECT *clip
#define QLS_TRANSITION_CALL TransitionCall{target, picture, x, y, phase, kind, alpha, clip}
