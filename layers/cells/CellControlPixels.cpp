// The cell control's picture editing: pixel access, filled rectangles, plain and scaled
// copies between pictures, screen captures, masked pictures, pictures read from raw pixels,
// and a picture drawn onto another surface. Picture coordinates start at the picture's own
// top-left (its source rectangle's, or the image's); image coordinates at the image's.
#include "layers/cells/QCellControl.h"

#include <algorithm>
#include <cstring>

#include "foundation/debug/DebugReport.h"
#include "graphics/argb/ArgbCompose.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/ScaledCopy.h"

namespace {

// The top-left of a picture in its image.
POINT PictureOrigin(const QCell& cell)
{
    // With no source rectangle the picture is the whole image, so picture (0,0) is image (0,0);
    // with m_Rect starting at {10,20}, picture (0,0) is image (10,20).
    return cell.m_HasRect ? POINT{cell.m_Rect.left, cell.m_Rect.top} : POINT{0, 0};
}

// The picture's image when it has pixels.
CDIBSurfaceImpl* Pixels(const QCell* cell)
{
    // A picture with no image (such as a screen picture), or whose image has no pixel memory,
    // gives null; every caller then returns without drawing or writing.
    if (!cell || !cell->m_Image)
        return nullptr;
    CDIBSurfaceImpl* image = cell->m_Image->GetImpl();
    return image->GetPixels() ? image : nullptr;
}

// The same for a write, through the picture's own image (QCellControl::WritableImage).
CDIBSurfaceImpl* WritablePixels(CDIBSurface32* image)
{
    // Takes what WritableImage returned, which may be null, and also gives null when that image
    // has no pixel memory.
    return image && image->GetImpl()->GetPixels() ? image->GetImpl() : nullptr;
}

// The edges are shifted in 64 bits and each is clamped to the int32 range, so a far offset pins an
// edge at INT32_MIN or INT32_MAX instead of wrapping. For example, a left edge of INT32_MAX - 5
// moved by 10 stays INT32_MAX.
RECT Moved(const RECT& r, std::int64_t dx, std::int64_t dy)
{
    auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return RECT{clamp(r.left + dx), clamp(r.top + dy), clamp(r.right + dx), clamp(r.bottom + dy)};
}

} // namespace

// A point outside the image is ignored, not clipped to the edge. The bounds are checked against
// the image shown now, and the pixel is then written into the image that WritableImage returns.
void QCellControl::SetCgPixel(int picture, int x, int y, std::uint32_t color)
{
    QCell* cell = Cell(picture);
    const CDIBSurfaceImpl* shown = Pixels(cell);
    if (!shown)
        return;
    const POINT origin = PictureOrigin(*cell);
    // The 64-bit sum keeps an x near INT32_MAX plus a positive origin from wrapping into a valid
    // index.
    const std::int64_t ix = std::int64_t{x} + origin.x;
    const std::int64_t iy = std::int64_t{y} + origin.y;
    if (ix < 0 || iy < 0 || ix >= shown->GetWidth() || iy >= shown->GetHeight())
        return;
    if (CDIBSurfaceImpl* image = WritablePixels(WritableImage(*cell)))
        image->GetLine(static_cast<int>(iy))[ix] = color;
}

// 0 is returned both for a missing picture or image and for a point outside the image, so a caller
// cannot tell these from a stored pixel of 0.
std::uint32_t QCellControl::GetCgPixel(int picture, int x, int y) const
{
    const QCell* cell = Cell(picture);
    const CDIBSurfaceImpl* image = Pixels(cell);
    if (!image)
        return 0;
    const POINT origin = PictureOrigin(*cell);
    const std::int64_t ix = std::int64_t{x} + origin.x;
    const std::int64_t iy = std::int64_t{y} + origin.y;
    if (ix < 0 || iy < 0 || ix >= image->GetWidth() || iy >= image->GetHeight())
        return 0;
    return image->GetLine(static_cast<int>(iy))[ix];
}

// The rectangle excludes its right and bottom edges. With origin (10,20), the picture rectangle
// {0,0,4,2} fills image columns 10 to 13 of rows 20 and 21, after each edge is clamped into the
// image.
void QCellControl::FillCgRect(int picture, int left, int top, int right, int bottom, std::uint32_t color)
{
    QCell* cell = Cell(picture);
    const CDIBSurfaceImpl* shown = Pixels(cell);
    if (!shown)
        return;
    const POINT origin = PictureOrigin(*cell);
    RECT r = Moved(RECT{left, top, right, bottom}, origin.x, origin.y);
    r.left = std::clamp(r.left, 0, shown->GetWidth());
    r.right = std::clamp(r.right, 0, shown->GetWidth());
    r.top = std::clamp(r.top, 0, shown->GetHeight());
    r.bottom = std::clamp(r.bottom, 0, shown->GetHeight());
    // A turned-over rectangle, or one wholly outside the image, ends here, before WritableImage is
    // asked for an image of the picture's own.
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    CDIBSurfaceImpl* image = WritablePixels(WritableImage(*cell));
    if (!image)
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(image->GetLine(y) + r.left, image->GetLine(y) + std::max(r.left, r.right), color);
}

// width and height are the whole image's, while rect is the picture's part in image coordinates
// (the whole image when it has no source rectangle). Any of the three out-pointers may be null.
CDIBSurface32* QCellControl::GetCgSurface(int picture, int* width, int* height, RECT* rect) const
{
    QCell* cell = Cell(picture);
    // The caller may write into the surface: it is the picture's own.
    if (!cell || !WritableImage(*cell))
        return nullptr;
    int w = 0;
    int h = 0;
    cell->m_Image->GetSize(&w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (rect)
        *rect = cell->m_HasRect ? cell->m_Rect : RECT{0, 0, w, h};
    return cell->m_Image.get();
}

// The pointer is the image's first pixel, not the picture's origin: the caller offsets it by the
// rect it gets back.
std::uint32_t* QCellControl::GetCgPixels(int picture, int* width, int* height, RECT* rect) const
{
    CDIBSurface32* surface = GetCgSurface(picture, width, height, rect);
    return surface ? surface->GetImpl()->GetPixels() : nullptr;
}

// sourceRect is in source-picture coordinates and (x, y) in target-picture coordinates; without
// sourceRect the whole source image is copied. A screen picture or a missing image on either side
// makes the call do nothing.
void QCellControl::CopyCgRect(int source, const RECT* sourceRect, int target, int x, int y)
{
    const QCell* from = Cell(source);
    QCell* to = Cell(target);
    if (!from || !to || from->m_Screen || to->m_Screen || !from->m_Image || !to->m_Image)
        return;
    // The source is read after the target has its own image: a source that shared it still
    // holds the pixels as they were.
    CDIBSurface32* into = WritableImage(*to);
    if (!into)
        return;
    const POINT fromOrigin = PictureOrigin(*from);
    const POINT toOrigin = PictureOrigin(*to);
    RECT moved{};
    if (sourceRect)
        moved = Moved(*sourceRect, fromOrigin.x, fromOrigin.y);
    const std::int64_t ix = std::int64_t{x} + toOrigin.x;
    const std::int64_t iy = std::int64_t{y} + toOrigin.y;
    // The surfaces clip what lies outside either image.
    into->BlitOpaque(from->m_Image.get(), static_cast<int>(std::clamp<std::int64_t>(ix, INT32_MIN, INT32_MAX)),
                            static_cast<int>(std::clamp<std::int64_t>(iy, INT32_MIN, INT32_MAX)),
                            sourceRect ? &moved : nullptr, nullptr, nullptr);
    // The dirty area is in target-picture coordinates: the source rectangle's size placed at (x,
    // y). For example, {5,5,15,10} copied to (2,3) marks {2,3,12,8}, whatever the blit clipped.
    // Without sourceRect the whole target is marked.
    if (sourceRect) {
        const RECT area = Moved(RECT{0, 0, sourceRect->right - sourceRect->left, sourceRect->bottom - sourceRect->top},
                                x, y);
        MarkCgDirty(target, &area);
    } else {
        MarkCgDirty(target, nullptr);
    }
}

// The result is the rectangle written, in target image coordinates. It is empty when either
// picture is missing, is a screen picture or has no pixels, or when ScaledCopy fails.
RECT QCellControl::ComposeCg(int source, const RECT* sourceRect, int target, const RECT* targetRect)
{
    const QCell* from = Cell(source);
    QCell* to = Cell(target);
    if (!from || !to || from->m_Screen || to->m_Screen || !Pixels(from) || !Pixels(to))
        return RECT{};
    CDIBSurfaceImpl* dst = WritablePixels(WritableImage(*to));
    const CDIBSurfaceImpl* src = Pixels(from);
    if (!src || !dst)
        return RECT{};
    // A given rectangle is in picture coordinates and is moved by the picture's origin. Without
    // one, the picture's source rectangle is used, or else the whole image.
    auto imageRect = [](const QCell& cell, const RECT* given, const CDIBSurfaceImpl& image) {
        if (given) {
            const POINT origin = PictureOrigin(cell);
            return Moved(*given, origin.x, origin.y);
        }
        return cell.m_HasRect ? cell.m_Rect : RECT{0, 0, image.GetWidth(), image.GetHeight()};
    };
    RECT copied{};
    if (!ScaledCopy(*src, imageRect(*from, sourceRect, *src), *dst, imageRect(*to, targetRect, *dst), copied))
        return RECT{};
    const POINT toOrigin = PictureOrigin(*to);
    // MarkCgDirty takes picture coordinates, so the origin is taken off again, while the returned
    // rectangle stays in image coordinates.
    const RECT area = Moved(copied, -std::int64_t{toOrigin.x}, -std::int64_t{toOrigin.y});
    MarkCgDirty(target, &area);
    return copied;
}

// The picture's image is replaced by one built from rows of 4-byte pixels. The result is the
// number of bytes copied, or 0 when the picture is missing or the size cannot be created.
int QCellControl::ReadCgPixels(int picture, int width, int height, bool alpha, std::span<const std::uint8_t> data)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return 0;
    // The old image goes before the size check, so an invalid size leaves the picture with an
    // empty new surface, not its former pixels.
    ReleaseCgImage(*cell);
    cell->m_Image = std::make_shared<CDIBSurface32>();
    CDIBSurfaceImpl* image = cell->m_Image->GetImpl();
    if (!CDIBSurfaceImpl::IsCreatableSize(width, height)) {
        ReportErrorF("画像の大きさが不正です(%d x %d).", width, height);
        cell->UpdateSize(nullptr);
        return 0;
    }
    // Cleared first: a short read leaves black, never what the memory held.
    image->CreateAndClear(width, height);
    image->SetHasAlpha(alpha);
    // The product is taken in size_t: 640 x 480 wants 1,228,800 bytes.
    const std::size_t wanted = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Bytes past the image's size are ignored; short data copies what there is.
    const std::size_t taken = std::min(wanted, data.size());
    if (image->GetPixels())
        std::memcpy(image->GetPixels(), data.data(), taken);
    if (taken < wanted)
        ReportErrorF("画像データが足りません(%zu / %zu).", taken, wanted);
    cell->UpdateSize(nullptr);
    // Pixels read this way are drawn without a colour key.
    cell->m_ColorKeyFlag = false;
    return static_cast<int>(taken);
}

// Only the size is set here: the picture is made an alpha image of the source's size, and
// UpdateMaskedCg fills in its pixels later from the source and the mask.
void QCellControl::MakeMaskedCg(int picture, int source, int mask)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    // The size falls back to 1 x 1 when the source is missing, has no image or has no positive
    // size, so the image created is never zero-sized.
    int width = 1;
    int height = 1;
    if (const QCell* from = Cell(source); from && from->m_Image && from->m_Width > 0 && from->m_Height > 0) {
        width = from->m_Width;
        height = from->m_Height;
    }
    ReleaseCgImage(*cell);
    cell->m_Masked = true;
    cell->m_MaskSource = source;
    cell->m_MaskPicture = mask;
    cell->m_Image = std::make_shared<CDIBSurface32>();
    cell->m_Image->Create(width, height, 0);
    cell->m_Image->GetImpl()->SetHasAlpha(true);
    cell->UpdateSize(nullptr);
}

// The source picture's part is copied into this picture's image, and the mask picture is then
// applied to it through MaskArgbSurface. Nothing happens unless both the source and the mask
// images have an alpha channel.
void QCellControl::UpdateMaskedCg(int picture, int mode, int x, int y)
{
    QCell* cell = Cell(picture);
    if (!cell || !cell->m_Masked || cell->m_Screen)
        return;
    const QCell* from = Cell(cell->m_MaskSource);
    const QCell* mask = Cell(cell->m_MaskPicture);
    if (!from || !mask || !from->m_Image || !mask->m_Image || !from->m_Image->HasAlphaChannel() ||
        !mask->m_Image->HasAlphaChannel())
        return;
    int width = 0;
    int height = 0;
    if (cell->m_Image)
        cell->m_Image->GetSize(&width, &height);
    if (!cell->m_Image || cell->m_Width != from->m_Width || cell->m_Height != from->m_Height) {
        // The picture's own size is not taken again: while it differs, every update remakes
        // the image.
        cell->m_Image = std::make_shared<CDIBSurface32>();
        cell->m_Image->Create(std::max(from->m_Width, 1), std::max(from->m_Height, 1), 0);
    }
    int maskWidth = 0;
    int maskHeight = 0;
    mask->m_Image->GetSize(&maskWidth, &maskHeight);
    // The mask's whole image is copied into a temporary and marked as having alpha; the mask's
    // source rectangle is passed separately to MaskArgbSurface.
    CDIBSurface32 temporary;
    temporary.Create(std::max(maskWidth, 1), std::max(maskHeight, 1), 0);
    temporary.BlitOpaque(mask->m_Image.get(), 0, 0, nullptr, nullptr, nullptr);
    temporary.GetImpl()->SetHasAlpha(true);

    // mode picks what (x, y) moves. With 0 the source moves and the mask stays at the top-left;
    // with any other value the source stays at the top-left and the mask moves.
    const POINT sourceAt = mode != 0 ? POINT{0, 0} : POINT{x, y};
    const POINT maskAt = mode != 0 ? POINT{x, y} : POINT{0, 0};
    cell->m_Image->BlitOpaque(from->m_Image.get(), sourceAt.x, sourceAt.y, from->m_HasRect ? &from->m_Rect : nullptr,
                              nullptr, nullptr);
    cell->m_Image->GetImpl()->SetHasAlpha(true);
    MaskArgbSurface(*cell->m_Image, temporary, maskAt.x, maskAt.y, mask->m_HasRect ? &mask->m_Rect : nullptr);
    MarkCgDirty(picture, nullptr);
}

// The picture gets a new width x height image even when there is no draw target; in that case it
// keeps the image as Create made it. Otherwise the screen is scaled into it and averaged in blocks
// of blockSize.
void QCellControl::CaptureScreenCg(int picture, int width, int height, int blockSize)
{
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    ReleaseCgImage(*cell);
    cell->m_Image = std::make_shared<CDIBSurface32>();
    cell->m_Image->Create(width, height, 0);
    cell->m_Image->GetImpl()->SetHasAlpha(false);
    cell->UpdateSize(nullptr);
    cell->m_ColorKeyFlag = false;
    CDIBSurfaceImpl* image = Pixels(cell);
    const CDIBSurface32* screen = GetCurrentDrawTarget();
    if (!image || !screen || !screen->GetImpl()->GetPixels())
        return;
    const CDIBSurfaceImpl& from = *screen->GetImpl();
    RECT copied{};
    // Whether ScaledCopy succeeded is not checked: the mosaic runs on whatever it left.
    ScaledCopy(from, RECT{0, 0, from.GetWidth(), from.GetHeight()}, *image,
               RECT{0, 0, image->GetWidth(), image->GetHeight()}, copied);
    MosaicAverage(*image, blockSize);
}

// The picture gets an image of its own, not a shared one, sized m_Width x m_Height. It is blitted
// from image (0,0), so a source with a source rectangle gives the top-left part of that size, not
// its rectangle.
void QCellControl::CopyCg(int picture, int source)
{
    QCell* cell = Cell(picture);
    const QCell* from = Cell(source);
    if (!cell || !from || !from->m_Image)
        return;
    // Held while the picture lets its own image go: the source may share it.
    const std::shared_ptr<CDIBSurface32> image = from->m_Image;
    const int width = from->m_Width;
    const int height = from->m_Height;
    ReleaseCgImage(*cell);
    cell->m_Image = std::make_shared<CDIBSurface32>();
    cell->m_Image->Create(width, height, 0);
    cell->m_Image->GetImpl()->SetHasAlpha(image->HasAlphaChannel());
    cell->m_Image->BlitOpaque(image.get(), 0, 0, nullptr, nullptr, nullptr);
    cell->UpdateSize(nullptr);
}

// The result is the blit's return value, or 0 when the picture or its image is missing. size, when
// given, is passed through as the draw size.
int QCellControl::DrawCgTo(int picture, IDrawSurface& target, int x, int y, const int* size) const
{
    const QCell* cell = Cell(picture);
    if (!cell || !cell->m_Image)
        return 0;
    return target.BlitOpaque(cell->m_Image.get(), x, y, cell->m_HasRect ? &cell->m_Rect : nullptr, size, nullptr);
}
