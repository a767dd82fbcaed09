/*
 * CDIBSurface32 implements IDrawSurface by forwarding to one CDIBSurfaceImpl, which it creates in
 * its constructor and owns through OwnerPtr. The number after each member is its slot in the
 * interface order, and some add a fixed return value. The alpha tools are virtuals added beyond
 * that interface. GetImpl lets code such as the blit set-up read another surface's pixels and size
 * directly.
 */
#pragma once
// The 32-bit surface every subsystem holds: a thin facade that owns one
// CDIBSurfaceImpl (plain or MMX routine set, chosen when it is constructed).
#include "graphics/surface/DIBSurfaceImpl.h"
#include "graphics/surface/DrawSurface.h"
#include "graphics/surface/OwnerPtr.h"

class CDIBSurface32 : public IDrawSurface {
public:
    // Chooses the plain or MMX routine set here, once for the life of the surface.
    CDIBSurface32();
    ~CDIBSurface32() override;                                                      // 0
    int GetSurfaceKind() const override;                                                  // 1: 2
    int BlitKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                  const int* size, RECT* clip) override;                            // 2
    int BlitOpaque(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                   const int* size, RECT* clip) override;                           // 3
    int BlendKeyedRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                        uint32_t sourceRate, const RECT* sourceRect, const int* size,
                        RECT* clip) override;                                       // 5
    int BlendOpaqueRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                         uint32_t sourceRate, const RECT* sourceRect, const int* size,
                         RECT* clip) override;                                      // 7
    int AlphaBlendRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                        uint32_t sourceRate, const RECT* sourceRect, const int* size,
                        RECT* clip) override;                                       // 9
    int AlphaBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                  const int* size, RECT* clip) override;                            // 10
    // alpha is a single 0..255 level, turned into a matching pair of rates over the whole source.
    int AlphaBlendWhole(const CDIBSurface32* source, int x, int y, int alpha) override;  // 11
    int Mosaic(int blockSize, const RECT* rect) override;                           // 12
    int Negate(const RECT* rect) override;                                          // 13
    void GetSize(int* width, int* height) const override;                                 // 14
    bool IsLoaded() const override;                                                       // 15
    bool HasAlphaChannel() const override;                                                // 16
    // Fills with the implementation's fill colour, not a colour given by the caller.
    int Clear(const RECT* rect) override;                                           // 17
    int BlendAuto(const CDIBSurface32* source, int x, int y, int level,
                  const RECT* sourceRect, const int* size, RECT* clip) override;    // 18
    int BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                 const int* size, RECT* clip) override;                             // 19
    int Load(std::string fileName, bool paletteFlag) override;                      // 21
    int LoadPair(std::string fileName, std::string alphaFileName, int flag) override;  // 22: 1
    int Release() override;                                                         // 23
    int SetColorKey(int r, int g, int b) override;                                  // 24
    int SetColorKeyAt(int x, int y) override;                                       // 25
    // Any pixels held before are released, and the new ones take the fill colour.
    int Create(int width, int height, int unused) override;                         // 26
    int GetAlphaAt(int x, int y) override;                                          // 27
    // 28-34: the alpha tools (defined by the implementation, graphics/surface/effects/).
    virtual int AlphaFromRule(const CDIBSurface32* rule, int from, int to, int startValue,
                              int endValue, const RECT* rect);
    virtual int FadeAlpha(int level, const RECT* rect);
    virtual int CopyFadeAlpha(const CDIBSurface32* source, int level, const RECT* rect);
    virtual int FadeColor(int level, const RECT* rect);
    virtual int InvertAlpha(const RECT* rect);
    virtual int SetAlpha(int value, const RECT* rect);
    virtual int KeyToAlpha(const RECT* rect);

    // The surface still owns the returned object; the pointer must not be deleted.
    CDIBSurfaceImpl* GetImpl() const { return m_Impl.Get(); }

private:
    OwnerPtr<CDIBSurfaceImpl> m_Impl;
};
