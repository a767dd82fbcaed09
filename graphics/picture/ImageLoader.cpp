/*
 * Decodes a picture file's bytes for a surface. OpenPicture reads the file, has a factory-made
 * loader try the BMP reader, the system decoder and a plug-in in turn, and checks the claimed
 * size. The loader holds a share of the file's bytes, which its BMP pointers point into. The
 * system decoder and the plug-in run on a watched thread through DecodeWatched; their lambdas
 * capture shared copies of the bytes and the library, so a decode left running keeps them alive.
 * Render and CopyBits then draw or copy the rows. Row loops stop early at the thread's end through
 * ForEachRowUntilEnd.
 */
#include "graphics/picture/ImageLoader.h"

#include "foundation/files/DataFile.h"
#include "foundation/paths/FilePaths.h"
#include "graphics/picture/LittleEndian.h"
#include "graphics/surface/DIBSurfaceImpl.h"
#include "graphics/surface/OwnerPtr.h"
#include "platform/picture/PictureDecoder.h"
#include "platform/picture/PicturePluginLibrary.h"
#include "platform/runtime/EndAskStride.h"
#include "platform/runtime/WatchedWork.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// 14 bytes of file header plus a 40-byte info header; shorter files are not read as BMP.
constexpr std::size_t kBmpHeaderBytes = 54;  // file header and BITMAPINFOHEADER

enum class EDecoded { Picture, Refused, Stopped };

// What a watched decode gave back.
struct CDecodeOutcome {
    EDecoded result = EDecoded::Refused;
    QDecodedPicture picture;
    bool outOfMemory = false;
};

// Runs decode(picture) on a watched thread while this one asks its end: a library decoder
// cannot ask it itself. decode owns what it reads, for it may be left to finish alone. A decode
// that ran out of memory throws std::bad_alloc here, as it would have on this thread.
template <class Decode>
EDecoded DecodeWatched(Decode decode, QDecodedPicture& out)
{
    std::optional<CDecodeOutcome> outcome = RunWatched([decode = std::move(decode)](std::stop_token stop) mutable {
        CDecodeOutcome done;
        try {
            if (decode(done.picture))
                done.result = EDecoded::Picture;
            else if (stop.stop_requested())
                done.result = EDecoded::Stopped;
        } catch (const std::bad_alloc&) {
            // Out of memory only counts as a fault when no stop was asked; during a stop it is
            // reported as Stopped, with the partial picture dropped.
            done.picture = {};
            done.outOfMemory = !stop.stop_requested();
            done.result = EDecoded::Stopped;
        }
        return done;
    });
    // An empty outcome from RunWatched is taken as a stop.
    if (!outcome)
        return EDecoded::Stopped;
    if (outcome->outOfMemory)
        throw std::bad_alloc();
    if (outcome->result == EDecoded::Picture)
        out = std::move(outcome->picture);
    return outcome->result;
}

// The plug-in's progress report: a non-zero answer stops it at the thread's end.
int32_t StopAtEnd(int32_t, int32_t, int32_t) { return IsThreadEndAsked() ? 1 : 0; }

// Frees what a plug-in allocated.
struct CPluginFree {
    void operator()(void* block) const { std::free(block); }
};

} // namespace

bool DrawDecodedPicture(const QDecodedPicture& picture, CSurfaceDC* dc)
{
    // Both sides are cut to the smaller of picture and handle, while each row address uses its own
    // width as the stride. For example, a 100x50 picture on an 80x60 handle copies 80 pixels from
    // each of 50 rows.
    const int width = std::min(picture.width, dc->GetWidth());
    const int height = std::min(picture.height, dc->GetHeight());
    return ForEachRowUntilEnd(height, static_cast<std::size_t>(width) * 4, [&](int y) {
        std::memcpy(dc->GetPixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dc->GetWidth()),
                    picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                    static_cast<std::size_t>(width) * 4);
    });
}

int OpenPicture(const std::string& name, CDataFile& file, std::unique_ptr<CImageLoader>& loader, int& width,
                int& height)
{
    // A picture file can be of any size: its read stops when the play ends.
    file.SetEndAnswering(true);
    // Read's answer 4 together with EINTR marks an interrupted read; other failures go on, and the
    // decoders then refuse the empty file.
    if (file.Read(name) == 4 && errno == EINTR)
        return kPictureLoadStopped;
    // Any other unreadable file fails in the decoders.
    loader.reset(GetImageLoaderFactory().Create());
    if (!loader)
        return 1;
    if (const int loaded = loader->Load(&file); loaded != 0)
        return loaded == 2 ? kPictureLoadStopped : 1;
    if (loader->GetSize(&width, &height) != 0)
        return 2;
    // A header may claim far more rows than its file holds: such a picture fails as its
    // drawing would (4), before its claimed size is allocated. A top-down picture claims
    // its rows with a negative height.
    const int rows = height < 0 && height != INT_MIN ? -height : height;
    // Only a size a surface could take is checked against the file's rows; an impossible size is
    // left to fail later, when the image is created.
    if (CDIBSurfaceImpl::IsCreatableSize(width, rows) && !loader->HoldsItsRows())
        return 4;
    return 0;
}

CImageLoader::CImageLoader() = default;

CImageLoader::~CImageLoader() { Unload(); }

bool CImageLoader::HoldBytes(CDataFile* file)
{
    if (!file || !file->GetMemory())
        return false;
    // Every step of one load asks for the same file's bytes: they are shared once.
    if (!m_Bytes || m_Bytes.get() != file->GetMemory()) {
        m_Bytes = file->ShareMemory();
        m_ByteCount = m_Bytes ? file->GetSize() : 0;
    }
    return m_Bytes != nullptr;
}

int CImageLoader::Load(CDataFile* file)
{
    // LoadBmp only checks the 'BM' signature, so any such file stops the search here, even if its
    // layout is broken.
    if (LoadBmp(file) == 0)
        return 0;
    switch (LoadOlePicture(file)) {
    case 0: return 0;
    // The system decoder's stop (3) becomes Load's stop (2); its refusal moves on to the plug-in.
    case 3: return 2;
    default: break;
    }
    return LoadPlugin(file) == 0 ? 0 : 1;
}

int CImageLoader::LoadBmp(CDataFile* file)
{
    m_BmpImage = m_BmpInfo = m_BmpBits = nullptr;
    m_BmpSize = 0;
    if (!HoldBytes(file) || m_ByteCount < kBmpHeaderBytes || m_Bytes.get()[0] != 'B' || m_Bytes.get()[1] != 'M')
        return 1;
    const uint8_t* image = m_Bytes.get();
    m_BmpImage = image;
    m_BmpSize = m_ByteCount;
    m_BmpInfo = image + 14;
    // The bits pointer is only used once the layout was checked against the size.
    const uint32_t offset = Read32(image + 10);
    // An offset past the file leaves m_BmpBits null, and CopyBits then answers 4.
    if (offset < m_BmpSize)
        m_BmpBits = image + offset;
    return 0;
}

int CImageLoader::LoadOlePicture(CDataFile* file)
{
    if (!HoldBytes(file) || m_ByteCount == 0) {
        Unload();
        return 1;
    }
    auto picture = std::make_unique<QDecodedPicture>();
    // The lambda captures the shared bytes, not the member, so it stays valid if this loader is
    // unloaded while the decode runs.
    const EDecoded decoded = DecodeWatched([bytes = m_Bytes, size = m_ByteCount](QDecodedPicture& out) {
        return DecodeSystemPicture(bytes.get(), size, out);
    }, *picture);
    if (decoded != EDecoded::Picture) {
        Unload();
        // Unload drops the held bytes too; the next step's HoldBytes takes a new share.
        return decoded == EDecoded::Stopped ? 3 : 2;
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
    m_Plugin = std::make_shared<CPicturePluginLibrary>();
    // The suffix was checked before it became part of the library path.
    if (!m_Plugin->Open(MakeFullPath("spi/if" + suffix + ".spi"))) {
        Unload();
        return 1;
    }
    // The upper bound keeps the byte count within the int32 length passed to the plug-in's calls.
    if (!HoldBytes(file) || m_ByteCount < kPluginHeadBytes || m_ByteCount > 0x7FFFFFFFu) {
        Unload();
        return 1;
    }
    // A zero answer from the plug-in's check means it does not take this file.
    if (m_Plugin->m_IsSupported(nullptr, m_Bytes.get()) == 0) {
        Unload();
        return 1;
    }
    return 0;
}

bool CImageLoader::HoldsItsRows() const
{
    // Non-BMP loaders always answer true; only a BMP's layout is checked here.
    return !m_BmpImage || CheckBmpLayout(m_BmpImage, m_BmpSize);
}

int CImageLoader::GetSize(int* width, int* height)
{
    if (m_BmpImage) {
        const int32_t w = static_cast<int32_t>(Read32(m_BmpInfo + 4));
        const int32_t h = static_cast<int32_t>(Read32(m_BmpInfo + 8));
        // A 12-byte core header stores 16-bit sides at offsets 4 and 6. Other headers store signed
        // 32-bit sides, so a top-down BMP gives a negative height.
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
    if (m_Plugin && m_Plugin->IsOpen() && m_Bytes) {
        QPluginPictureInfo info{};
        const int32_t length = static_cast<int32_t>(m_ByteCount);
        if (m_Plugin->m_GetPictureInfo(m_Bytes.get(), length, kPluginInputMemory, &info) != 0)
            return 1;
        // The plug-in allocated the text block; only the sides are used, so it is freed at once
        // with free, as the plug-in's blocks are.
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
    QDecodedPicture picture;
    EDecoded decoded = EDecoded::Refused;
    if (m_BmpImage) {
        decoded = DecodeWatched([bytes = m_Bytes, size = m_BmpSize](QDecodedPicture& out) {
            return DecodeBmpPicture(bytes.get(), size, out);
        }, picture);
    } else if (m_Picture) {
        // A system picture was already decoded during Load, so it is only drawn here.
        return DrawDecodedPicture(*m_Picture, dc) ? 0 : 2;
    } else if (m_Plugin && m_Plugin->IsOpen() && m_Bytes) {
        // The lambda holds its own shares of the library and the bytes. The plug-in's two blocks
        // are freed when the lambda returns, even when DecodePluginDib fails.
        decoded = DecodeWatched([plugin = m_Plugin, bytes = m_Bytes, size = m_ByteCount](QDecodedPicture& out) {
            void* info = nullptr;
            void* bits = nullptr;
            const int32_t failed = plugin->m_GetPicture(bytes.get(), static_cast<int32_t>(size), kPluginInputMemory,
                                                        &info, &bits, StopAtEnd, 0);
            const std::unique_ptr<void, CPluginFree> infoBlock(info), bitsBlock(bits);
            return failed == 0 && DecodePluginDib(info, bits, out);
        }, picture);
        // After a plug-in refusal, the loader is emptied, so later GetSize and Render calls answer
        // 1.
        if (decoded == EDecoded::Refused)
            Unload();
    } else {
        return 1;
    }
    switch (decoded) {
    case EDecoded::Picture: return DrawDecodedPicture(picture, dc) ? 0 : 2;
    case EDecoded::Stopped: return 2;
    default: return 1;
    }
}

int CImageLoader::CopyBits(uint32_t* pixels, int pitch)
{
    if (!m_BmpImage)
        return 1;
    // A header shorter than 40 bytes has no compression field; a non-zero field at offset 16 means
    // compressed.
    if (Read32(m_BmpInfo) < 40 || Read32(m_BmpInfo + 16) != 0)
        return 2;
    if (Read16(m_BmpInfo + 14) != 24)
        return 3;
    const int32_t width = static_cast<int32_t>(Read32(m_BmpInfo + 4));
    const int32_t height = static_cast<int32_t>(Read32(m_BmpInfo + 8));
    // A top-down BMP (negative height) is refused here with 4, which sends DIBSectionImage::Load
    // on to Render.
    if (!CheckBmpLayout(m_BmpImage, m_BmpSize) || height <= 0 || !m_BmpBits)
        return 4;
    // Source rows are padded to 4 bytes. For example, width 5 gives 15 bytes, rounded up to 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const bool whole = ForEachRowUntilEnd(height, static_cast<std::size_t>(width) * 4, [&](int i) {
        // BMP rows are stored bottom-up, so destination row i comes from source row height-1-i.
        const uint8_t* source = m_BmpBits + static_cast<std::size_t>(height - 1 - i) * stride;
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                static_cast<std::ptrdiff_t>(i) * pitch);
        for (int32_t x = 0; x < width; ++x, source += 3)
            row[x] = static_cast<uint32_t>(source[0]) | static_cast<uint32_t>(source[1]) << 8 |
                     static_cast<uint32_t>(source[2]) << 16;
    });
    return whole ? 0 : 5;
}

int CImageLoader::Unload()
{
    // Everything is cleared, so GetSize and Render afterwards answer 1 until another load
    // succeeds.
    m_BmpImage = m_BmpInfo = m_BmpBits = nullptr;
    m_BmpSize = 0;
    m_Picture.reset();
    // A watched decode left running holds its own share of the bytes and of the library.
    m_Plugin.reset();
    m_Bytes.reset();
    m_ByteCount = 0;
    return 0;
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
    // 8-bit colours fill entries 10 through 245, the 236 slots between the two static groups of
    // ten.
    case 8: colors = 236; break;
    default: return 2;
    }
    for (int i = 0; i < 256; ++i)
        entries[i] = QPaletteEntry{};
    for (int i = 0; i < 10; ++i) {
        // The low group takes first fields 0 to 9, and the high group takes 255 down to 246, each
        // marked with flag 2.
        entries[i] = QPaletteEntry{static_cast<uint8_t>(i), 0, 0, 2};
        entries[246 + i] = QPaletteEntry{static_cast<uint8_t>(255 - i), 0, 0, 2};
    }
    // Entries the file does not hold stay zero.
    const std::size_t table = 14 + static_cast<std::size_t>(headerSize);
    // The colour table follows the info header. For example, with a 40-byte header and a 1078-byte
    // file, the table starts at 54 and holds (1078-54)/4 = 256 quads, cut to the colour count.
    const std::size_t available = table < m_BmpSize ? (m_BmpSize - table) / 4 : 0;
    const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(colors), available));
    for (int i = 0; i < count; ++i) {
        const uint8_t* quad = m_BmpImage + table + static_cast<std::size_t>(i) * 4;
        // Quads are stored blue, green, red, reserved, so the order is reversed here.
        entries[10 + i] = QPaletteEntry{quad[2], quad[1], quad[0], 5};
    }
    return 0;
}

// nothrow new gives null on out of memory, matching the null answer that OpenPicture checks.
CImageLoader* CImageLoaderFactory::Create() { return new (std::nothrow) CImageLoader; }

CImageLoaderFactory& GetImageLoaderFactory()
{
    // Created on the first call and kept in a function-local static for the rest of the process.
    static OwnerPtr<CImageLoaderFactory> factory(new CImageLoaderFactory);
    return *factory;
}
