// CDIBSurfaceImpl::Load: .qga pictures read here, every other format through a CImageLoader.
#include "graphics/picture/SurfaceLoad.h"

#include "foundation/app/AppManager.h"
#include "foundation/files/DataFile.h"
#include "foundation/paths/FilePaths.h"
#include "graphics/picture/DIBSectionImage.h"
#include "graphics/picture/ImageLoader.h"
#include "graphics/picture/QgaPicture.h"
#include "graphics/screen/DirectDraw.h"
#include "graphics/surface/DIBSurfaceImpl.h"
#include "platform/runtime/EndAskStride.h"

namespace {

// Asked for by the palette flag: realizes the screen's palette, which changes nothing.
void RealizeScreenPalette(CDIBSurfaceImpl&, bool paletteFlag)
{
    if (!paletteFlag)
        return;
    if (CDirectDraw* screen = CAppManager::GetMyScreen())
        if (screen->m_Palette.Realize(nullptr) == 0)
            screen->RealizePalette();
}

} // namespace

int LoadThroughLoader(CDIBSurfaceImpl& surface, const std::string& name)
{
    CDataFile file;
    std::unique_ptr<CImageLoader> loader;
    int width = 0, height = 0;
    if (const int result = OpenPicture(name, file, loader, width, height); result != 0)
        return result;
    if (surface.CreateSurface(width, height) != 0)
        return 3;
    int result = 0;
    switch (loader->CopyBits(surface.GetPixels(), width * 4)) {
    case 0: return 0;
    case 5: result = kPictureLoadStopped; break;
    default:
        switch (loader->Render(surface.GetDC())) {
        case 0: result = surface.ClearAlpha() ? 0 : kPictureLoadStopped; break;
        case 2: result = kPictureLoadStopped; break;
        default: result = 4; break;
        }
    }
    // A failed render leaves nothing drawn: no pixels of the allocation show through. A load
    // stopped at an end keeps no pixels at all.
    if (result == 4)
        surface.Clear(0, nullptr);
    else if (result == kPictureLoadStopped)
        surface.Release();
    return result;
}

// Copies the rows of the image's pixels into the surface of its size with alpha 0: false when
// it stopped at the thread's end between rows.
bool CopyWithoutAlpha(CDIBSurfaceImpl& surface, const CDIBSectionImage& image, int width, int height)
{
    return ForEachRowUntilEnd(height, static_cast<std::size_t>(width) * 4, [&](int y) {
        const uint32_t* from = image.m_Bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        uint32_t* to = surface.GetLine(y);
        for (int x = 0; x < width; ++x)
            to[x] = from[x] & 0xFFFFFFu;
    });
}

int CDIBSurfaceImpl::Load(std::string fileName, bool paletteFlag)
{
    Release();
    std::string suffix = GetFileSuffix(fileName);
    ToLowerDbcs(suffix);
    if (suffix == "qga") {
        const int result = LoadQga(*this, fileName);
        if (result == 0) {
            SetColorKeyAt(0, 0);
            m_Loaded = true;
            m_HasAlpha = 1;
        }
        return result;
    }
    if (m_UseDIBSection) {
        const int result = LoadThroughLoader(*this, fileName);
        if (result == 0) {
            SetColorKeyAt(0, 0);
            RealizeScreenPalette(*this, paletteFlag);
            m_Loaded = true;
        }
        return result;
    }
    CDIBSectionImage image;
    if (const int result = image.Load(fileName, 32); result != 0)
        return result == kPictureLoadStopped ? kPictureLoadStopped : 1;
    int width = 0, height = 0;
    if (image.GetSize(&width, &height) != 0)
        return 2;
    if (CreateSurface(width, height) != 0)
        return 3;
    RealizeScreenPalette(*this, paletteFlag);
    if (!CopyWithoutAlpha(*this, image, width, height)) {
        Release();
        return kPictureLoadStopped;
    }
    m_Loaded = true;
    SetColorKeyAt(0, 0);
    return 0;
}
