#include "graphics/picture/QgaPicture.h"

#include "foundation/archive/Lzss.h"
#include "foundation/files/DataFile.h"
#include "graphics/picture/LittleEndian.h"
#include "graphics/surface/DIBSurfaceImpl.h"
#include "platform/runtime/EndAskStride.h"

#include <cerrno>
#include <cstring>

int LoadQga(CDIBSurfaceImpl& surface, const std::string& name)
{
    CDataFile file;
    file.SetEndAnswering(true);  // a picture file can be of any size: its read stops when the play ends
    const int read = file.Read(name);
    if (read == 4 && errno == EINTR)
        return CDIBSurfaceImpl::kLoadStopped;
    if (read != 0 || !file.GetMemory() || file.GetSize() < kQgaHeaderBytes)
        return 1;
    const uint8_t* image = file.GetMemory();
    const int32_t width = static_cast<int32_t>(Read32(image + 4));
    const int32_t height = static_cast<int32_t>(Read32(image + 8));
    const uint32_t compressed = Read32(image + 12);
    const uint64_t rawSize = Read32(image + 16);
    const uint8_t* payload = image + kQgaHeaderBytes;
    const std::size_t payloadBytes = file.GetSize() - kQgaHeaderBytes;
    // A header is believed only as far as its payload can fill the pixels it claims: the
    // raw bytes present, or what an LZSS stream of that length decodes to at most. Anything
    // else fails before the surface is made (sides no surface takes still fail with 2).
    if (CDIBSurfaceImpl::IsCreatableSize(width, height)) {
        const uint64_t expected = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
        const uint64_t fillable = compressed == 0 ? payloadBytes : LzssDecodedSizeLimit(payloadBytes);
        if (rawSize != expected || rawSize > fillable)
            return 3;
    }
    if (surface.CreateSurface(width, height) != 0)
        return 2;
    auto* pixels = reinterpret_cast<uint8_t*>(surface.GetPixels());
    // A picture of huge sides takes a while to copy or unpack: both stop at the thread's end.
    int decoded = 0;
    if (compressed == 0) {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        if (!ForEachRowUntilEnd(height, rowBytes, [&](int y) {
                const std::size_t at = static_cast<std::size_t>(y) * rowBytes;
                std::memcpy(pixels + at, payload + at, rowBytes);
            }))
            decoded = 3;
    } else {
        CLzssCodec codec;
        const unsigned size = static_cast<unsigned>(rawSize);
        decoded = codec.LzssDecode(payload, payloadBytes, &pixels, size, false, nullptr, true);
    }
    if (decoded == 3) {
        surface.Release();
        return CDIBSurfaceImpl::kLoadStopped;
    }
    if (decoded != 0) {
        surface.Clear(0, nullptr);
        return 3;
    }
    return 0;
}
