// The picture loaders over a BMP (or any other) file image: the direct 24-bit copy and the
// decoders behind the image loader, into a surface with a drawing handle and one on the heap,
// then the loader's palette.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/files/DataFile.h"
#include "graphics/picture/ImageLoader.h"
#include "graphics/surface/DIBSurface32.h"
#include "harness/FuzzSupport.h"

namespace {

// A picture header may claim any size; a BMP that cannot hold its rows now fails before
// anything is allocated, but the system decoders (PNG, JPEG...) still allocate what their
// headers claim, so claims above this budget are passed over.
constexpr std::uint64_t kLargestSurface = 16u << 20;

std::uint64_t Magnitude(std::uint32_t word)
{
    const auto value = static_cast<std::int64_t>(static_cast<std::int32_t>(word));
    return static_cast<std::uint64_t>(value < 0 ? -value : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    FuzzInput header(data, size);
    for (int i = 0; i < 14; ++i)
        header.Byte();
    const bool coreHeader = header.Word32() == 12;  // 16-bit sides
    const std::uint64_t width = coreHeader ? header.Word16() : Magnitude(header.Word32());
    const std::uint64_t height = coreHeader ? header.Word16() : Magnitude(header.Word32());
    if (width * height * 4 > kLargestSurface)
        return 0;
    if (!WriteFuzzFile("pic.bmp", {data, size}))
        return 0;
    const std::string name = FuzzEngineFolder() + "\\pic.bmp";
    for (bool dibSection : {true, false}) {
        CDIBSurface32 surface;
        surface.GetImpl()->SetUseDIBSection(dibSection);
        surface.Load(name, false);
    }
    CDataFile file;
    if (file.Read(name) == 0) {
        std::unique_ptr<CImageLoader> loader(GetImageLoaderFactory().Create());
        if (loader && loader->LoadBmp(&file) == 0) {
            QPaletteEntry entries[256];
            loader->BuildPalette(entries);
        }
    }
    return 0;
}
