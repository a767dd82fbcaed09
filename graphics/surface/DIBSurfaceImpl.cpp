/*
 * Attaches, fills and releases a surface's pixel block and gives small pixel and size helpers.
 * CreateSurfaceBlock is the one place pixels are attached: it releases old pixels, takes a pool
 * block, aligns the first pixel to 8 bytes and builds the row table; Release undoes it. Two
 * process-wide atomic counters track surfaces with pixels and their bytes, added on create and
 * subtracted in Release only when pixels are held, so a second Release changes nothing. Relaxed
 * order suffices because the counts order no other memory.
 */
#include "graphics/surface/DIBSurfaceImpl.h"

#include <algorithm>
#include <atomic>

#include "platform/runtime/EndAskStride.h"

namespace {

std::atomic<std::size_t> g_LiveSurfaces{0};
std::atomic<std::size_t> g_LivePixelBytes{0};

std::size_t PixelBytes(const RECT& rect)
{
    // Valid because m_Rect always starts at (0,0); the 7 alignment bytes are not counted. Release
    // must call this before it zeroes m_Rect.
    return static_cast<std::size_t>(rect.right) * static_cast<std::size_t>(rect.bottom) * 4;
}

} // namespace

std::size_t CDIBSurfaceImpl::LiveSurfaceCount() { return g_LiveSurfaces.load(std::memory_order_relaxed); }
std::size_t CDIBSurfaceImpl::LivePixelBytes() { return g_LivePixelBytes.load(std::memory_order_relaxed); }

// Releasing here keeps the live counters right when a surface is destroyed with pixels.
CDIBSurfaceImpl::~CDIBSurfaceImpl() { Release(); }

bool CDIBSurfaceImpl::HasAlphaChannel() const { return m_HasAlpha != 0; }
uint8_t* CDIBSurfaceImpl::AlphaChannelFlag() { return &m_HasAlpha; }
int CDIBSurfaceImpl::Reserved(int, int, int, int, int, int) { return 0; }

int CDIBSurfaceImpl::CreateSurface(int width, int height) { return CreateSurfaceBlock(width, height, false); }

int CDIBSurfaceImpl::CreateSurfaceBlock(int width, int height, bool zeroed)
{
    // Runs first, so a failed create leaves the surface empty rather than holding its old pixels.
    Release();
    if (!IsCreatableSize(width, height))
        return 1;
    // 7 spare bytes let the first pixel start on an 8-byte boundary.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + 7;
    SurfaceBlock block(static_cast<uint8_t*>(zeroed ? SurfaceBlockPool::TakeZeroed(bytes) : SurfaceBlockPool::Take(bytes)));
    if (!block)
        return 1;
    // The counters are not yet touched, so a failure here leaves them as they were.
    if (!m_Lines.Resize(static_cast<size_t>(height)))
        return 1;
    const uintptr_t address = reinterpret_cast<uintptr_t>(block.get());
    // Moves up to the next 8-byte boundary. Example: an address ending in 5 gives (8-5)&7=3 bytes;
    // an aligned one gives 0. The 7 spare bytes cover the largest shift.
    m_Pixels = reinterpret_cast<uint32_t*>(block.get() + ((8 - (address & 7)) & 7));
    // In DIB-section mode the block goes to m_Bitmap with a drawing handle over the aligned
    // pixels, and m_PixelBlock stays null.
    if (m_UseDIBSection) {
        m_Bitmap = std::move(block);
        m_DC = std::make_unique<CSurfaceDC>(m_Pixels, width, height);
    } else {
        m_PixelBlock = std::move(block);
    }
    m_Rect = RECT{0, 0, width, height};
    m_Pitch = width * 4;
    g_LiveSurfaces.fetch_add(1, std::memory_order_relaxed);
    g_LivePixelBytes.fetch_add(PixelBytes(m_Rect), std::memory_order_relaxed);
    // Row i starts i*width pixels after m_Pixels, top row first.
    for (int i = 0; i < height; ++i)
        m_Lines[static_cast<size_t>(i)] = m_Pixels + static_cast<size_t>(i) * static_cast<size_t>(width);
    return 0;
}

int CDIBSurfaceImpl::CreateAndClear(int width, int height) { return CreateAndFill(width, height, m_FillColor); }

int CDIBSurfaceImpl::CreateAndFill(int width, int height, uint32_t color)
{
    // Black comes with the memory: a zeroed block needs no clearing pass over its pixels.
    if (const int result = CreateSurfaceBlock(width, height, color == 0))
        return result;
    // Not through Clear, which would take 0xFFFFFFFF for the fill colour.
    if (color != 0 && !ForEachRowUntilEnd(height, static_cast<size_t>(width) * 4,
                                          [&](int y) { std::fill(GetLine(y), GetLine(y) + width, color); })) {
        Release();
        return kFillStopped;
    }
    return 0;
}

int CDIBSurfaceImpl::Resize(int width, int height)
{
    // The same size keeps the pixels as they are; any other size drops them and refills with
    // m_FillColor.
    if (m_Rect.right == width && m_Rect.bottom == height)
        return 0;
    return CreateAndClear(width, height);
}

int CDIBSurfaceImpl::Release()
{
    if (m_Pixels) {
        g_LiveSurfaces.fetch_sub(1, std::memory_order_relaxed);
        g_LivePixelBytes.fetch_sub(PixelBytes(m_Rect), std::memory_order_relaxed);
    }
    m_DC.reset();
    m_Bitmap.reset();
    m_PixelBlock.reset();
    m_Pixels = nullptr;
    m_Lines.Free();
    m_Loaded = false;
    m_HasAlpha = 0;
    m_Rect = RECT{0, 0, 0, 0};
    m_Pitch = 0;
    return 0;
}

int CDIBSurfaceImpl::Clear(uint32_t color, const RECT* rect)
{
    if (!m_Pixels)
        return 1;
    if (color == 0xFFFFFFFFu)
        color = m_FillColor;
    RECT area;
    // A rectangle wholly outside the surface leaves area empty, which returns 0, not 1.
    ClipToSurface(&area, rect);
    if (area.left >= area.right || area.top >= area.bottom)
        return 0;
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(GetLine(y) + area.left, GetLine(y) + area.right, color);
    return 0;
}

bool CDIBSurfaceImpl::ClearAlpha()
{
    return ForEachRowUntilEnd(m_Rect.bottom, static_cast<size_t>(m_Rect.right) * 4, [this](int y) {
        uint32_t* line = GetLine(y);
        for (int x = 0; x < m_Rect.right; ++x)
            line[x] &= 0xFFFFFFu;
    });
}

void CDIBSurfaceImpl::GetSize(int* width, int* height) const
{
    if (width)
        *width = m_Pixels ? m_Rect.right : 0;
    if (height)
        *height = m_Pixels ? m_Rect.bottom : 0;
}

// A null in means the whole surface. The result may be empty (left >= right) when in lies outside,
// and callers must test for that.
RECT* CDIBSurfaceImpl::ClipToSurface(RECT* out, const RECT* in) const
{
    const RECT& r = in ? *in : m_Rect;
    out->left = std::max(r.left, m_Rect.left);
    out->top = std::max(r.top, m_Rect.top);
    out->right = std::min(r.right, m_Rect.right);
    out->bottom = std::min(r.bottom, m_Rect.bottom);
    return out;
}

int CDIBSurfaceImpl::SetColorKey(int r, int g, int b)
{
    // Each channel is cut to its low byte; example: (255, 0, 128) gives 0xFF0080.
    m_ColorKey = (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
                 static_cast<uint32_t>(b & 0xFF);
    return 0;
}

int CDIBSurfaceImpl::SetColorKeyAt(int x, int y)
{
    // No pixel test is needed: without pixels m_Rect is (0,0,0,0), so every point fails.
    if (x < m_Rect.left || y < m_Rect.top || x >= m_Rect.right || y >= m_Rect.bottom)
        return 1;
    // Alpha is stripped to match the 0x00RRGGBB form of the key.
    m_ColorKey = GetLine(y)[x] & 0xFFFFFFu;
    return 0;
}

uint32_t CDIBSurfaceImpl::GetPixel(int x, int y) const
{
    // Out-of-range and missing pixels read as 0, the same as a transparent black pixel.
    if (!m_Pixels || x < 0 || y < 0 || x >= m_Rect.right || y >= m_Rect.bottom)
        return 0;
    return GetLine(y)[x];
}
