#pragma once
// One picture decode from a file image: the uncompressed BMP reader, the system decoders
// (through the platform layer) and the picture plug-ins, tried in that order. One object per
// load; it holds the file's bytes (CDataFile::ShareMemory) for as long as it lives.
//
// A picture of huge sides takes seconds to decode and to copy. The library decoders and the
// plug-ins run watched (platform/runtime/WatchedWork.h) on the bytes they hold, and our own
// loops over rows ask the thread's end between blocks (EndAskStride.h): at an end each stops
// with its "stopped" answer, which is no fault of the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/surface/DIBSurfaceImpl.h"
#include "graphics/surface/PaletteEntry.h"
#include "graphics/surface/SurfaceDC.h"

class CDataFile;
class CPicturePluginLibrary;
struct QDecodedPicture;

class CImageLoader {
public:
    CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    // 0 when a decoder accepts the file, 2 when a decoder stopped at the thread's end, else 1.
    virtual int Load(CDataFile* file);
    // 0, or 1 when nothing is loaded (or the plug-in fails).
    virtual int GetSize(int* width, int* height);
    // Draws the picture at (0, 0) of the handle's pixels, cut to them: 0 drawn, 2 stopped at the
    // thread's end (drawn in part, or not at all), else 1.
    virtual int Render(CSurfaceDC* dc);
    // The uncompressed 24-bit BMP copied straight to pixels (pitch in bytes), alpha 0:
    // 0; 1 no BMP, 2 compressed, 3 a bit depth other than 24, 4 rows outside the file, 5
    // stopped at the thread's end (the rows before it copied).
    virtual int CopyBits(uint32_t* pixels, int pitch);
    // False when the file cannot hold the rows its header claims (a BMP whose layout lies
    // outside the file): neither CopyBits nor Render could draw it.
    bool HoldsItsRows() const;
    // 0 (nothing here stays referenced elsewhere).
    virtual int Unload();
    // The BMP's colours after the ten low and before the ten high static entries:
    // 0; 1 no BMP, 2 more than 8 bits per pixel or a bit count other than 1, 2, 4 or 8.
    virtual int BuildPalette(QPaletteEntry entries[256]);
    virtual ~CImageLoader();
    virtual int LoadBmp(CDataFile* file);         // 0 or 1
    // 0; 1 no file image, 2 no system decoder took it, 3 the decoder stopped at the thread's end.
    virtual int LoadOlePicture(CDataFile* file);
    virtual int LoadPlugin(CDataFile* file);      // 0 or 1

    // The plug-in's library is "spi/if" + suffix + ".spi" against the base folder.
    static constexpr std::size_t kPluginHeadBytes = 2048;

private:
    // Takes a share of the file's content, once per file; false without content.
    bool HoldBytes(CDataFile* file);

    std::shared_ptr<const uint8_t> m_Bytes;  // the file's content, shared with watched decodes
    std::size_t m_ByteCount = 0;
    const uint8_t* m_BmpImage = nullptr;  // m_Bytes of a BMP
    const uint8_t* m_BmpInfo = nullptr;   // + 14
    const uint8_t* m_BmpBits = nullptr;   // + the offset at byte 10
    std::size_t m_BmpSize = 0;
    std::unique_ptr<QDecodedPicture> m_Picture;  // decoded by the system decoders
    // Shared with a watched decode, which may outlive this loader: the library stays loaded
    // until both let it go.
    std::shared_ptr<CPicturePluginLibrary> m_Plugin;
};

class CImageLoaderFactory {
public:
    virtual ~CImageLoaderFactory() = default;
    // A new loader (null when memory runs out); the caller deletes it.
    virtual CImageLoader* Create();
};

// The process-wide factory every load asks for its loader.
CImageLoaderFactory& GetImageLoaderFactory();

// What OpenPicture and the loads above it give when the thread's end stopped the file's read or
// its decode: nothing is loaded, and the file is not at fault.
inline constexpr int kPictureLoadStopped = CDIBSurfaceImpl::kLoadStopped;

// Reads the named file and decodes it with a new loader from the factory: 0 with the loader
// and the picture's size; 1 no decoder took the file (an unreadable one included), 2 no size, 4
// the file cannot hold the rows of a size that could be made, kPictureLoadStopped.
int OpenPicture(const std::string& name, CDataFile& file, std::unique_ptr<CImageLoader>& loader, int& width,
                int& height);

// Copies a decoded picture to (0, 0) of the handle's pixels, cut to both; false when it stopped
// at the thread's end between rows.
bool DrawDecodedPicture(const QDecodedPicture& picture, CSurfaceDC* dc);
