#include "graphics/picture/ImageLoader.h"

#include "foundation/files/DataFile.h"
#include "foundation/paths/FilePaths.h"
#include "graphics/picture/LittleEndian.h"
#include "graphics/surface/DIBSurfaceImpl.h"
#include "graphics/surface/OwnerPtr.h"
#include "platform/picture/PictureDecoder.h"
#include "platform/picture/PicturePluginLibrary.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kBmpHeaderBytes = 54;  // file header and BITMAPINFOHEADER

} // namespace

void DrawDecodedPicture(const QDecodedPicture& picture, CSurfaceDC* dc)
{
    const int width = std::min(picture.width, dc->GetWidth());
    const int height = std::min(picture.height, dc->GetHeight());
    for (int y = 0; y < height; ++y)
        std::memcpy(dc->GetPixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dc->GetWidth()),
                    picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                    static_cast<std::size_t>(width) * 4);
}

int OpenPicture(const std::string& name, CDataFile& file, std::unique_ptr<CImageLoader>& loader, int& width,
                int& height)
{
    // A picture file can be of any size: its read stops when the play ends.
    file.SetEndAnswering(true);
    file.Read(name);  // an unreadable file fails in the decoders
    loader.reset(GetImageLoaderFactory().Create());
    if (!loader || loader->Load(&file) != 0)
        return 1;
    if (loader->GetSize(&width, &height) != 0)
        return 2;
    // A header may claim far more rows than its file holds: such a picture fails as its
    // drawing would (4), before its claimed size is allocated. A top-down picture claims
    // its rows with a negative height.
    const int rows = height < 0 && height != INT_MIN ? -height : height;
    if (CDIBSurfaceImpl::IsCreatableSize(width, rows) && !loader->HoldsItsRows())
        return 4;
    return 0;
}

CImageLoader::CImageLoader() = default;

CImageLoader::~CImageLoader() { Unload(); }

int CImageLoader::Load(CDataFile* file)
{
    if (LoadBmp(file) == 0)
        return 0;
    if (LoadOlePicture(file) == 0)
        return 0;
    return LoadPlugin(file) == 0 ? 0 : 1;
}

int CImageLoader::LoadBmp(CDataFile* file)
{
    const uint8_t* image = file ? file->GetMemory() : nullptr;
    const std::size_t size = image ? file->GetSize() : 0;
    if (size < kBmpHeaderBytes || image[0] != 'B' || image[1] != 'M') {
        m_BmpImage = m_BmpInfo = m_BmpBits = nullptr;
        m_BmpSize = 0;
        return 1;
    }
    m_BmpImage = image;
    m_BmpSize = size;
    m_BmpInfo = image + 14;
    // The bits pointer is only used once the layout was checked against the size.
    m_BmpBits = nullptr;
    const uint32_t offset = Read32(image + 10);
    if (offset < size)
        m_BmpBits = image + offset;
    return 0;
}

int CImageLoader::LoadOlePicture(CDataFile* file)
{
    const uint8_t* image = file ? file->GetMemory() : nullptr;
    if (!image || file->GetSize() == 0) {
        Unload();
        return 1;
    }
    auto picture = std::make_unique<QDecodedPicture>();
    if (!DecodeSystemPicture(image, file->GetSize(), *picture)) {
        Unload();
        return 2;
    }
    m_Picture = std::move(picture);
    return 0;
}

int CImageLoader::LoadPlugin(CDataFile* file)
{
    if (!file)
        return 1;
    const std::string suffix = file->GetSuffix();
    // The suffix comes from game data and becomes part of a library name.
    if (!IsPluginSuffixAllowed(suffix))
        return 1;
    m_Plugin = std::make_unique<CPicturePluginLibrary>();
    if (!m_Plugin->Open(MakeFullPath("spi/if" + suffix + ".spi"))) {
        Unload();
        return 1;
    }
    m_PluginFile = file;
    const uint8_t* image = file->GetMemory();
    if (!image || file->GetSize() < kPluginHeadBytes || file->GetSize() > 0x7FFFFFFFu) {
        Unload();
        return 1;
    }
    if (m_Plugin->m_IsSupported(nullptr, image) == 0) {
        Unload();
        return 1;
    }
    return 0;
}

bool CImageLoader::HoldsItsRows() const
{
    return !m_BmpImage || CheckBmpLayout(m_BmpImage, m_BmpSize);
}

int CImageLoader::GetSize(int* width, int* height)
{
    if (m_BmpImage) {
        const int32_t w = static_cast<int32_t>(Read32(m_BmpInfo + 4));
        const int32_t h = static_cast<int32_t>(Read32(m_BmpInfo + 8));
        if (Read32(m_BmpInfo) == 12) {  // core header: 16-bit sides
            *width = static_cast<int>(Read16(m_BmpInfo + 4));
            *height = static_cast<int>(Read16(m_BmpInfo + 6));
        } else {
            *width = w;
            *height = h;
        }
        return 0;
    }
    if (m_Picture) {
        *width = m_Picture->width;
        *height = m_Picture->height;
        return 0;
    }
    if (m_Plugin && m_Plugin->IsOpen() && m_PluginFile) {
        QPluginPictureInfo info{};
        if (m_Plugin->m_GetPictureInfo(m_PluginFile->GetMemory(), static_cast<int32_t>(m_PluginFile->GetSize()),
                                       kPluginInputMemory, &info) != 0)
            return 1;
        std::free(info.textInfo);
        *width = info.width;
        *height = info.height;
        return 0;
    }
    return 1;
}

int CImageLoader::Render(CSurfaceDC* dc)
{
    int width = 0, height = 0;
    if (GetSize(&width, &height) != 0 || !dc)
        return 1;
    if (m_BmpImage) {
        QDecodedPicture picture;
        if (!DecodeBmpPicture(m_BmpImage, m_BmpSize, picture))
            return 1;
        DrawDecodedPicture(picture, dc);
        return 0;
    }
    if (m_Picture) {
        DrawDecodedPicture(*m_Picture, dc);
        return 0;
    }
    if (m_Plugin && m_Plugin->IsOpen() && m_PluginFile) {
        FreePluginMemory();
        if (m_Plugin->m_GetPicture(m_PluginFile->GetMemory(), static_cast<int32_t>(m_PluginFile->GetSize()),
                                   kPluginInputMemory, &m_PluginInfo, &m_PluginBits, nullptr, 0) != 0) {
            Unload();
            return 1;
        }
        QDecodedPicture picture;
        const bool decoded = DecodePluginDib(m_PluginInfo, m_PluginBits, picture);
        FreePluginMemory();
        if (!decoded) {
            Unload();
            return 1;
        }
        DrawDecodedPicture(picture, dc);
        return 0;
    }
    return 1;
}

int CImageLoader::CopyBits(uint32_t* pixels, int pitch)
{
    if (!m_BmpImage)
        return 1;
    if (Read32(m_BmpInfo) < 40 || Read32(m_BmpInfo + 16) != 0)
        return 2;
    if (Read16(m_BmpInfo + 14) != 24)
        return 3;
    const int32_t width = static_cast<int32_t>(Read32(m_BmpInfo + 4));
    const int32_t height = static_cast<int32_t>(Read32(m_BmpInfo + 8));
    if (!CheckBmpLayout(m_BmpImage, m_BmpSize) || height <= 0 || !m_BmpBits)
        return 4;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    for (int32_t i = 0; i < height; ++i) {
        const uint8_t* source = m_BmpBits + static_cast<std::size_t>(height - 1 - i) * stride;
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                static_cast<std::ptrdiff_t>(i) * pitch);
        for (int32_t x = 0; x < width; ++x, source += 3)
            row[x] = static_cast<uint32_t>(source[0]) | static_cast<uint32_t>(source[1]) << 8 |
                     static_cast<uint32_t>(source[2]) << 16;
    }
    return 0;
}

int CImageLoader::Unload()
{
    m_BmpImage = m_BmpInfo = m_BmpBits = nullptr;
    m_BmpSize = 0;
    if (m_Picture) {
        m_Picture.reset();
        return 0;
    }
    if (m_Plugin)
        m_Plugin->Close();
    m_Plugin.reset();
    m_PluginFile = nullptr;
    FreePluginMemory();
    return 0;
}

void CImageLoader::FreePluginMemory()
{
    std::free(m_PluginBits);
    std::free(m_PluginInfo);
    m_PluginBits = nullptr;
    m_PluginInfo = nullptr;
}

int CImageLoader::BuildPalette(QPaletteEntry entries[256])
{
    if (!m_BmpImage)
        return 1;
    const uint32_t headerSize = Read32(m_BmpInfo);
    const uint32_t bitCount = Read16(m_BmpInfo + 14);
    int colors = 0;
    switch (bitCount) {
    case 1: colors = 2; break;
    case 2: colors = 4; break;
    case 4: colors = 16; break;
    case 8: colors = 236; break;
    default: return 2;
    }
    for (int i = 0; i < 256; ++i)
        entries[i] = QPaletteEntry{};
    for (int i = 0; i < 10; ++i) {
        entries[i] = QPaletteEntry{static_cast<uint8_t>(i), 0, 0, 2};
        entries[246 + i] = QPaletteEntry{static_cast<uint8_t>(255 - i), 0, 0, 2};
    }
    // Entries the file does not hold stay zero.
    const std::size_t table = 14 + static_cast<std::size_t>(headerSize);
    const std::size_t available = table < m_BmpSize ? (m_BmpSize - table) / 4 : 0;
    const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(colors), available));
    for (int i = 0; i < count; ++i) {
        const uint8_t* quad = m_BmpImage + table + static_cast<std::size_t>(i) * 4;
        entries[10 + i] = QPaletteEntry{quad[2], quad[1], quad[0], 5};
    }
    return 0;
}

CImageLoader* CImageLoaderFactory::Create() { return new (std::nothrow) CImageLoader; }

CImageLoaderFactory& GetImageLoaderFactory()
{
    static OwnerPtr<CImageLoaderFactory> factory(new CImageLoaderFactory);
    return *factory;
}
