/*
 * Every drawing override hands its arguments to Log. Log copies them into a BlitRecord, appends it
 * to records and returns blitResult, so a test can set what routines get back from their blits.
 * Mosaic is logged the same way but returns mosaicResult, and Negate is logged like a blit. The
 * Rates variants keep neither of their two rate values and log 0, and AlphaBlendWhole logs no
 * rectangle, size or clip. The loading and keying members neither draw nor log and return fixed
 * values; GetSize reports the size given to the constructor.
 */
#pragma once
// A drawing target that draws nothing and logs every blit and effect asked of it,
// so that the geometry of a transition can be checked without pixels.
#include <string>
#include <vector>

#include "graphics/surface/DrawSurface.h"

// One logged call. Tests compare op and Piece() rather than pixels.
struct BlitRecord {
    std::string op;        // "Opaque", "Keyed", "AlphaBlend", "Auto", "BlendOpaque", "BlendKeyed", "BlendAuto", "Mosaic"...
    // The picture the call drew from, kept only to compare identity; nullptr for Mosaic and
    // Negate.
    const CDIBSurface32* source = nullptr;
    // The destination point; 0,0 for Mosaic and Negate.
    int x = 0, y = 0;
    bool hasRect = false;  // source rectangle (Mosaic: its area)
    RECT rect{0, 0, 0, 0};
    // Set when a size pair was passed; dw and dh hold its two ints.
    bool hasSize = false;
    int dw = 0, dh = 0;
    int value = 0;         // alpha, level or mosaic block size
    // The caller's clip pointer as given, so tests can check that routines pass their own clip
    // through.
    RECT* clip = nullptr;

    // "(l,t,r,b)@(x,y)" with " size(w,h)" when stretched: the piece's geometry.
    std::string Piece() const
    {
        // With no rectangle the piece is "whole". For example, a whole-picture blit at (5,-3)
        // reads "whole@(5,-3)", and a Mosaic over (10,20,47,43) reads "(10,20,47,43)@(0,0)".
        std::string s = hasRect ? "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                                      std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")"
                                : std::string("whole");
        s += "@(" + std::to_string(x) + "," + std::to_string(y) + ")";
        if (hasSize)
            s += " size(" + std::to_string(dw) + "," + std::to_string(dh) + ")";
        return s;
    }
};

class CRecordingSurface : public IDrawSurface {
public:
    CRecordingSurface(int width, int height) : m_Width(width), m_Height(height) {}

    // Grows by one for each logged call and is never trimmed here; tests clear it between calls.
    std::vector<BlitRecord> records;
    // The value Mosaic returns, kept apart from blitResult.
    int mosaicResult = 0;

    // Piece() of each record in call order, so two runs can be compared as a whole.
    std::vector<std::string> Pieces() const
    {
        std::vector<std::string> out;
        for (const auto& r : records)
            out.push_back(r.Piece());
        return out;
    }

    int BlitKeyed(const CDIBSurface32* s, int x, int y, const RECT* r, const int* size, RECT* clip) override
    { return Log("Keyed", s, x, y, r, size, 0, clip); }
    int BlitOpaque(const CDIBSurface32* s, int x, int y, const RECT* r, const int* size, RECT* clip) override
    { return Log("Opaque", s, x, y, r, size, 0, clip); }
    int BlendKeyed(const CDIBSurface32* s, int x, int y, int a, const RECT* r, const int* size, RECT* clip) override
    { return Log("BlendKeyed", s, x, y, r, size, a, clip); }
    // The two rate values are dropped, and value is logged as 0.
    int BlendKeyedRates(const CDIBSurface32* s, int x, int y, uint32_t, uint32_t, const RECT* r, const int* size, RECT* clip) override
    { return Log("BlendKeyedRates", s, x, y, r, size, 0, clip); }
    int BlendOpaque(const CDIBSurface32* s, int x, int y, int a, const RECT* r, const int* size, RECT* clip) override
    { return Log("BlendOpaque", s, x, y, r, size, a, clip); }
    int BlendOpaqueRates(const CDIBSurface32* s, int x, int y, uint32_t, uint32_t, const RECT* r, const int* size, RECT* clip) override
    { return Log("BlendOpaqueRates", s, x, y, r, size, 0, clip); }
    int AlphaBlend(const CDIBSurface32* s, int x, int y, int a, const RECT* r, const int* size, RECT* clip) override
    { return Log("AlphaBlend", s, x, y, r, size, a, clip); }
    int AlphaBlendRates(const CDIBSurface32* s, int x, int y, uint32_t, uint32_t, const RECT* r, const int* size, RECT* clip) override
    { return Log("AlphaBlendRates", s, x, y, r, size, 0, clip); }
    int AlphaBlit(const CDIBSurface32* s, int x, int y, const RECT* r, const int* size, RECT* clip) override
    { return Log("AlphaBlit", s, x, y, r, size, 0, clip); }
    // Logged with no rectangle, size or clip.
    int AlphaBlendWhole(const CDIBSurface32* s, int x, int y, int a) override
    { return Log("AlphaBlendWhole", s, x, y, nullptr, nullptr, a, nullptr); }
    int BlendAuto(const CDIBSurface32* s, int x, int y, int level, const RECT* r, const int* size, RECT* clip) override
    { return Log("BlendAuto", s, x, y, r, size, level, clip); }
    int BlitAuto(const CDIBSurface32* s, int x, int y, const RECT* r, const int* size, RECT* clip) override
    { return Log("Auto", s, x, y, r, size, 0, clip); }
    int Mosaic(int blockSize, const RECT* rect) override
    {
        // Log's return value is ignored here.
        Log("Mosaic", nullptr, 0, 0, rect, nullptr, blockSize, nullptr);
        return mosaicResult;
    }
    int Negate(const RECT* rect) override { return Log("Negate", nullptr, 0, 0, rect, nullptr, 0, nullptr); }
    void GetSize(int* width, int* height) const override { *width = m_Width; *height = m_Height; }
    // Reports nothing loaded and fails loads with 1. The keying and clearing calls return 0 and
    // are not logged.
    bool IsLoaded() const override { return false; }
    int Clear(const RECT*) override { return 0; }
    int Load(std::string, bool) override { return 1; }
    int LoadPair(std::string, std::string, int) override { return 1; }
    int Release() override { return 0; }
    int SetColorKey(int, int, int) override { return 0; }
    int SetColorKeyAt(int, int) override { return 0; }

    // What every logged blit returns.
    int blitResult = 0;

private:
    // Copies the rectangle and the size pair at call time, so a caller that reuses its buffers
    // afterwards does not change the record.
    int Log(const char* op, const CDIBSurface32* s, int x, int y, const RECT* r, const int* size, int value, RECT* clip)
    {
        BlitRecord rec;
        rec.op = op;
        rec.source = s;
        rec.x = x;
        rec.y = y;
        rec.hasRect = r != nullptr;
        if (r)
            rec.rect = *r;
        rec.hasSize = size != nullptr;
        if (size) {
            rec.dw = size[0];
            rec.dh = size[1];
        }
        rec.value = value;
        rec.clip = clip;
        records.push_back(rec);
        return blitResult;
    }

    // Fixed at construction; only GetSize reads them.
    int m_Width;
    int m_Height;
};
