#include "graphics/picture/DIBSectionImage.h"

#include "foundation/files/DataFile.h"
#include "graphics/picture/ImageLoader.h"
#include "graphics/surface/DIBSurfaceImpl.h"

#include <climits>
#include <new>

int CDIBSectionImage::Create(int width, int height, int bitsPerPixel)
{
    Release();
    // A negative height (a top-down picture's) still makes an image of its rows; the height
    // is kept as given, so no surface takes the size afterwards.
    const int rows = height < 0 && height != INT_MIN ? -height : height;
    if (bitsPerPixel != 32 || !CDIBSurfaceImpl::IsCreatableSize(width, rows))
        return 1;
    try {
        m_Section.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    m_Bits = m_Section.data();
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
    m_Section.clear();
    m_Section.shrink_to_fit();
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
    if (bitsPerPixel == 32 && loader->CopyBits(m_Bits, width * 4) == 0)
        return 0;
    return loader->Render(m_DC.get()) != 0 ? 4 : 0;
}
