#pragma once
// The drawing interface shared by the 32-bit surface and the screen object.
// The order of the virtual operations is fixed; other subsystems rely on it.
//
// Blit arguments ("B"): source, x and y (where the source rectangle's top-left
// lands), source RECT* (null: whole source), destination size (two ints, width
// then height; null: no stretching), clip RECT* (null: whole destination; a given
// clip is cut to the destination in place).
#include <cstdint>
#include <string>

#include "graphics/surface/Rect.h"

class CDIBSurface32;

class IDrawSurface {
public:
    virtual ~IDrawSurface() = default;                                              // 0
    virtual int GetSurfaceKind() const;                                                   // 1
    virtual int BlitKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                          const int* size, RECT* clip) = 0;                         // 2
    virtual int BlitOpaque(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                           const int* size, RECT* clip) = 0;                        // 3
    // Alpha forms: rates from the low byte a of alpha (destination 0xFFFFFF - a * 0x010101).
    virtual int BlendKeyed(const CDIBSurface32* source, int x, int y, int alpha,
                           const RECT* sourceRect, const int* size, RECT* clip);    // 4
    virtual int BlendKeyedRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                                uint32_t sourceRate, const RECT* sourceRect, const int* size,
                                RECT* clip) = 0;                                    // 5
    virtual int BlendOpaque(const CDIBSurface32* source, int x, int y, int alpha,
                            const RECT* sourceRect, const int* size, RECT* clip);   // 6
    virtual int BlendOpaqueRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                                 uint32_t sourceRate, const RECT* sourceRect, const int* size,
                                 RECT* clip) = 0;                                   // 7
    virtual int AlphaBlend(const CDIBSurface32* source, int x, int y, int alpha,
                           const RECT* sourceRect, const int* size, RECT* clip);    // 8
    virtual int AlphaBlendRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                                uint32_t sourceRate, const RECT* sourceRect, const int* size,
                                RECT* clip);                                        // 9
    virtual int AlphaBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                          const int* size, RECT* clip);                             // 10
    virtual int AlphaBlendWhole(const CDIBSurface32* source, int x, int y, int alpha) = 0;  // 11
    virtual int Mosaic(int blockSize, const RECT* rect) = 0;                        // 12
    virtual int Negate(const RECT* rect) = 0;                                       // 13
    virtual void GetSize(int* width, int* height) const = 0;                              // 14
    virtual bool IsLoaded() const = 0;                                                    // 15
    virtual bool HasAlphaChannel() const;                                                 // 16
    virtual int Clear(const RECT* rect) = 0;                                        // 17
    // level 0 to 256
    virtual int BlendAuto(const CDIBSurface32* source, int x, int y, int level,
                          const RECT* sourceRect, const int* size, RECT* clip);     // 18
    virtual int BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                         const int* size, RECT* clip);                              // 19
    // Defined with the pixel effects (graphics/surface/effects/).
    virtual int BlitAnchored(IDrawSurface* source, int x, int y, int anchor, int level);  // 20
    virtual int Load(std::string fileName, bool paletteFlag) = 0;                   // 21
    virtual int LoadPair(std::string fileName, std::string alphaFileName, int flag) = 0;  // 22
    virtual int Release() = 0;                                                      // 23
    virtual int SetColorKey(int r, int g, int b) = 0;                               // 24
    virtual int SetColorKeyAt(int x, int y) = 0;                                    // 25
    virtual int Create(int width, int height, int unused);                          // 26
    virtual int GetAlphaAt(int x, int y);                                           // 27
};

// Rate words of a blend level a (0 to 255): destination and source weight per channel.
constexpr uint32_t DestRateOf(uint32_t a) { return 0xFFFFFFu - (a & 0xFF) * 0x010101u; }
constexpr uint32_t SourceRateOf(uint32_t a) { return (a & 0xFF) * 0x010101u; }
