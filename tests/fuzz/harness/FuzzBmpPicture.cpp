// The picture loaders over a BMP (or any other) file image: the direct 24-bit copy and the
// decoders behind the image loader, into a surface with a drawing handle and one on the heap,
// then the loader's palette. Sides are believed only as far as the file pays for them (rows
// of plain bits, or a bounded multiple of the file for run-length and system pictures).
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/files/DataFile.h"
#include "graphics/picture/ImageLoader.h"
#include "graphics/surface/DIBSurface32.h"
#include "harness/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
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
