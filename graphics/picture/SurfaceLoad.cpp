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

#include <cstring>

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
    if (loader->CopyBits(surface.GetPixels(), width * 4) == 0)
        return 0;
    if (loader->Render(surface.GetDC()) != 0) {
        // A failed render leaves nothing drawn: no pixels of the allocation show through.
        surface.Clear(0, nullptr);
        return 4;
    }
    surface.ClearAlpha();
    return 0;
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
    if (image.Load(fileName, 32) != 0)
        return 1;
    int width = 0, height = 0;
    if (image.GetSize(&width, &height) != 0)
        return 2;
    if (CreateSurface(width, height) != 0)
        return 3;
    RealizeScreenPalette(*this, paletteFlag);
    std::memcpy(m_Pixels, image.m_Bits, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    ClearAlpha();
    m_Loaded = true;
    SetColorKeyAt(0, 0);
    return 0;
}
