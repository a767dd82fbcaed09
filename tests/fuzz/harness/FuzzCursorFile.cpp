// The cursor readers: the image is a cursor file (.cur, the first frame of an .ani, or a
// picture the system decoders read), taken apart for its first image and hotspot and decoded.
#include <cstdint>

#include "harness/FuzzSupport.h"
#include "platform/cursor/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    const std::span<const std::uint8_t> bytes(data, size);
    QCursorHotspot hotspot;
    ReadCursorHotspot(FirstCursorImage(bytes), hotspot);
    QDecodedPicture picture;
    DecodeCursorFile(bytes, picture, hotspot);
    return 0;
}
