/*
 * Holds a zeroed 32-bit pixel block from the surface pool with a drawing handle over it. Load
 * opens a picture through OpenPicture, makes the block at the picture's size, and fills it by the
 * loader's direct 24-bit copy when it can, else by rendering through the handle. Create releases
 * any earlier image first, so one object can be reused.
 */
#include "graphics/picture/DIBSectionImage.h"

#include "foundation/files/DataFile.h"
#include "graphics/picture/ImageLoader.h"
#include "graphics/surface/DIBSurfaceImpl.h"

#include <climits>

int CDIBSectionImage::Create(int width, int height, int bitsPerPixel)
{
    Release();
    // A negative height (a top-down picture's) still makes an image of its rows; the height
    // is kept as given, so no surface takes the size afterwards.
    const int rows = height < 0 && height != INT_MIN ? -height : height;
    if (bitsPerPixel != 32 || !CDIBSurfaceImpl::IsCreatableSize(width, rows))
        return 1;
    // Width and rows were already accepted by IsCreatableSize, and the byte count is formed in
    // size_t rather than int.
    m_Section.reset(static_cast<std::uint8_t*>(
        SurfaceBlockPool::TakeZeroed(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4)));
    if (!m_Section)
        return 1;
    m_Bits = reinterpret_cast<uint32_t*>(m_Section.get());
    m_Width = width;
    m_Height = height;
    m_BitsPerPixel = bitsPerPixel;
    m_DC = std::make_unique<CSurfaceDC>(m_Bits, width, rows);
    return 0;
}

int CDIBSectionImage::GetSize(int* width, int* height) const
{
    if (!m_DC)
        return 1;
    *width = m_Width;
    *height = m_Height;
    return 0;
}

int CDIBSectionImage::Release()
{
    m_DC.reset();
    m_Section.reset();
    m_Bits = nullptr;
    m_Width = m_Height = m_BitsPerPixel = 0;
    return 0;
}

int CDIBSectionImage::Load(const std::string& name, int bitsPerPixel)
{
    CDataFile file;
    std::unique_ptr<CImageLoader> loader;
    int width = 0, height = 0;
    if (const int result = OpenPicture(name, file, loader, width, height); result != 0)
        return result;
    if (Create(width, height, bitsPerPixel) != 0)
        return 3;
    if (bitsPerPixel == 32) {
        // A CopyBits answer other than 0 or 5 (no BMP, compressed, not 24-bit, rows outside the
        // file) falls through to Render.
        switch (loader->CopyBits(m_Bits, width * 4)) {
        case 0: return 0;
        case 5: return kPictureLoadStopped;
        default: break;
        }
    }
    switch (loader->Render(m_DC.get())) {
    case 0: return 0;
    case 2: return kPictureLoadStopped;
    default: return 4;
    }
}
