#pragma once
// The pixel store behind every CDIBSurface32, carrying the drawing routines as
// virtual operations in a fixed order (other subsystems call them directly).
//
// Where the operations are defined:
//   blits 1-32, HasAlphaChannel, AlphaChannelFlag, the reserved operation 47,
//   creation, clearing and clipping     graphics/surface/, graphics/blit/
//   Load (0)                            the picture-loading code (graphics/picture/)
//   BlendAuto, BlitAuto, the alpha tools, AddColor ... GetAlphaAt (33-38, 49-59)
//                                       graphics/surface/effects/
//   quad mapping, rotation, Displace (39-46, 48)
//                                       graphics/surface/quad/
//
// Pixels: 0xAARRGGBB words in a block of the surface block pool, rows top-down, pitch
// width * 4 bytes; the first pixel is 8-byte aligned, rows only 4-byte aligned.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/blit/CPULevel.h"
#include "graphics/surface/OwnerArray.h"
#include "graphics/surface/Rect.h"
#include "graphics/surface/SurfaceBlockPool.h"
#include "graphics/surface/SurfaceDC.h"

class CDIBSurface32;
class CDisplacementMap;

class CDIBSurfaceImpl {
public:
    CDIBSurfaceImpl() = default;
    CDIBSurfaceImpl(const CDIBSurfaceImpl&) = delete;
    CDIBSurfaceImpl& operator=(const CDIBSurfaceImpl&) = delete;

    // --- virtual operations, in their fixed order ---
    // 0: 0 or the failed step; kLoadStopped when the thread's end stopped the file's read, its
    // decode or its copy (graphics/picture/ImageLoader.h): nothing is loaded, and the file is not
    // at fault.
    virtual int Load(std::string fileName, bool paletteFlag);
    static constexpr int kLoadStopped = 5;

    // 1-16. Blit arguments as IDrawSurface; the rate forms take destination and source
    // rate words before the pointers. All return 0, also when nothing is drawn.
    virtual int BlitKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlitOpaque(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendHalfKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendHalf(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendKeyedRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendOpaqueRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int AddKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int Add(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int SubKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int Sub(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int CopyRGBKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int CopyRGB(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int AlphaBlendRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int AlphaBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlitKeyedKeepAlpha(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlitOpaqueKeepAlpha(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;

    // 17-32: the same, the source walked right to left.
    virtual int BlitKeyedMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlitOpaqueMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendHalfKeyedMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendHalfMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendKeyedRatesMirror(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlendOpaqueRatesMirror(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int AddKeyedMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int AddMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int SubKeyedMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int SubMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int CopyRGBKeyedMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int CopyRGBMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int AlphaBlendRatesMirror(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int AlphaBlitMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlitKeyedKeepAlphaMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;
    virtual int BlitOpaqueKeepAlphaMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) = 0;

    // 33-34 (graphics/surface/effects/): level 0 to 256.
    virtual int BlendAuto(const CDIBSurface32* source, int x, int y, int level, const RECT* sourceRect, const int* size, RECT* clip);
    virtual int BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip);
    virtual bool HasAlphaChannel() const;    // 35: m_HasAlpha
    virtual uint8_t* AlphaChannelFlag();  // 36: where the layer manager sets or clears m_HasAlpha
    // 37-38 (graphics/surface/effects/)
    virtual int AlphaFromRule(const CDIBSurface32* rule, int from, int to, int startValue, int endValue, const RECT* rect);
    virtual int CopyFadeAlpha(const CDIBSurface32* source, int level, const RECT* rect);
    // 39-46, 48 (graphics/surface/quad/): quads are four points (top-left, top-right, bottom-left, bottom-right).
    virtual int QuadMapKeyed(const CDIBSurface32* source, const POINT* sourceQuad, const POINT* destQuad, const RECT* clip, int mode);
    virtual int QuadMapKeyedFromRect(const CDIBSurface32* source, const RECT* sourceRect, const POINT* destQuad, const RECT* clip);
    virtual int QuadMapKeyedToRect(const CDIBSurface32* source, const POINT* sourceQuad, const RECT* destRect, const RECT* clip);
    virtual int QuadMapOpaque(const CDIBSurface32* source, const POINT* sourceQuad, const POINT* destQuad, const RECT* clip, int mode);
    virtual int QuadMapOpaqueFromRect(const CDIBSurface32* source, const RECT* sourceRect, const POINT* destQuad, const RECT* clip);
    virtual int QuadMapOpaqueToRect(const CDIBSurface32* source, const POINT* sourceQuad, const RECT* destRect, const RECT* clip);
    virtual int RotateScaleKeyed(const CDIBSurface32* source, const RECT* sourceRect, int x, int y, int angle, int scale, int origin, const RECT* clip);
    virtual int RotateScaleOpaque(const CDIBSurface32* source, const RECT* sourceRect, int x, int y, int angle, int scale, int origin, const RECT* clip);
    virtual int Reserved(int, int, int, int, int, int);  // 47: no caller; returns 0
    virtual int Displace(const CDIBSurface32* source, const CDisplacementMap* map, int x, int y, const RECT* sourceRect, RECT* clip);
    // 49-50: one per routine set.
    virtual int AddColor(uint32_t color, const RECT* rect) = 0;
    virtual int SubColor(uint32_t color, const RECT* rect) = 0;
    // 51-59 (graphics/surface/effects/)
    virtual int Blur(const RECT* rect);
    virtual int Mosaic(int blockSize, const RECT* rect);
    virtual int Negate(const RECT* rect);
    virtual int FadeColor(int level, const RECT* rect);
    virtual int FadeAlpha(int level, const RECT* rect);
    virtual int InvertAlpha(const RECT* rect);
    virtual int SetAlpha(int value, const RECT* rect);
    virtual int KeyToAlpha(const RECT* rect);
    virtual int GetAlphaAt(int x, int y);
    virtual ~CDIBSurfaceImpl();  // 60

    // --- plain operations ---
    // 0, or 1 for a non-positive or too large size (a side above kMaxSide, a block
    // above kMaxBlockBytes) or a failed allocation; pixels are left as allocated.
    int CreateSurface(int width, int height);
    // CreateSurface from a block that is all 0 when zeroed.
    int CreateSurfaceBlock(int width, int height, bool zeroed);
    int Create(int width, int height) { return CreateSurface(width, height); }
    int CreateAndClear(int width, int height);
    // Filled with color, every bit of it: 0xFFFFFFFF is opaque white here, not Clear's
    // fill colour (a generated picture "<w*h:FFFFFF:255>" asks for exactly that). A fill of a
    // colour other than black asks the thread's end between rows (EndAskStride.h): kFillStopped
    // when it stopped there, with no pixels left.
    int CreateAndFill(int width, int height, uint32_t color);
    static constexpr int kFillStopped = 2;
    int Resize(int width, int height);
    int Release();
    // colour 0xFFFFFFFF (-1): m_FillColor. The rectangle is cut to the surface. 1 without pixels.
    int Clear(uint32_t color, const RECT* rect);
    // Alpha 0 in every pixel; false when it stopped at the thread's end between rows.
    bool ClearAlpha();
    void SetUseDIBSection(bool flag) { m_UseDIBSection = flag; }
    CSurfaceDC* GetDC() const { return m_DC.get(); }
    const RECT* GetRect() const { return &m_Rect; }
    uint32_t* GetPixels() const { return m_Pixels; }
    bool IsLoaded() const { return m_Loaded; }
    void GetSize(int* width, int* height) const;
    int GetWidth() const { return m_Rect.right; }
    int GetHeight() const { return m_Rect.bottom; }
    int GetPitch() const { return m_Pitch; }  // bytes
    uint32_t* GetLine(int y) const { return m_Lines[static_cast<size_t>(y)]; }
    RECT* ClipToSurface(RECT* out, const RECT* in) const;
    void SetColorKeyValue(uint32_t rgb) { m_ColorKey = rgb & 0xFFFFFF; }
    int SetColorKey(int r, int g, int b);
    uint32_t GetColorKey() const { return m_ColorKey; }
    int SetColorKeyAt(int x, int y);
    uint32_t GetPixel(int x, int y) const;
    void SetLoaded(bool loaded) { m_Loaded = loaded; }
    void SetHasAlpha(bool hasAlpha) { m_HasAlpha = hasAlpha; }

    // Blit set-up: 0 when something is to be drawn, 1 when nothing is; fills the blit state.
    int ClipBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip);
    int ClipBlitMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip);

    // What the surfaces of the process hold at this moment (every thread): the number that
    // have pixels and their pixel bytes.
    static std::size_t LiveSurfaceCount();
    static std::size_t LivePixelBytes();

    static constexpr int kMaxSide = 32767;
    static constexpr size_t kMaxBlockBytes = size_t{1} << 30;
    // Whether CreateSurface accepts these sides: both 1..kMaxSide and the block (with its
    // 7 alignment bytes) at most kMaxBlockBytes.
    static bool IsCreatableSize(int width, int height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + 7 <= kMaxBlockBytes;
    }

    // --- members, in their fixed order (the layer manager reads them directly) ---
    SurfaceBlock m_PixelBlock;                // pooled block; null in DIB-section mode
    uint32_t* m_Pixels = nullptr;             // first pixel, 8-byte aligned; null without pixels
    RECT m_Rect{0, 0, 0, 0};                  // (0, 0, width, height)
    OwnerArray<uint32_t*> m_Lines;            // height row pointers
    int32_t m_Pitch = 0;                      // width * 4 bytes
    uint32_t m_ColorKey = 0;                  // 0x00RRGGBB; survives Release
    uint32_t m_FillColor = 0;
    bool m_UseDIBSection = false;             // next CreateSurface makes a drawing handle
    SurfaceBlock m_Bitmap;                    // the pixel block in DIB-section mode
    std::unique_ptr<CSurfaceDC> m_DC;         // drawing handle in DIB-section mode, else null
    bool m_Loaded = false;
    // Blit state, rewritten by ClipBlit / ClipBlitMirror at the start of every blit.
    RECT m_SrcRect{0, 0, 0, 0};
    RECT m_DstRect{0, 0, 0, 0};
    bool m_SameSize = false;
    int32_t m_ErrX = 0, m_FracX = 0, m_DivX = 0, m_StepX = 0;
    int32_t m_ErrY = 0, m_FracY = 0, m_DivY = 0, m_StepY = 0;
    uint8_t m_HasAlpha = 0;                   // byte flag: pixels carry per-pixel alpha

private:
    int ClipBlitCommon(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                       const int* size, RECT* clip, bool mirror);
    // The two halves of ClipBlitCommon once the clip rectangle c is known: the source
    // rectangle drawn at its own size, or stretched to size (width, height).
    int ClipBlitSameSize(const CDIBSurfaceImpl& src, int x, int y, const RECT& requested, const RECT& c,
                         bool mirror);
    int ClipBlitStretched(int x, int y, const RECT& requested, const int* size, const RECT& c, bool mirror);
};
