// The .qga loader over a file image, into a surface on the heap and one with a drawing handle.
// A header is believed only as far as its payload can fill it, so no surface outgrows the
// input by more than the LZSS ratio.
#include <cstdint>
#include <string>

#include "graphics/surface/DIBSurface32.h"
#include "harness/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    if (!WriteFuzzFile("pic.qga", {data, size}))
        return 0;
    const std::string name = FuzzEngineFolder() + "\\pic.qga";
    for (bool dibSection : {false, true}) {
        CDIBSurface32 surface;
        surface.GetImpl()->SetUseDIBSection(dibSection);
        surface.Load(name, false);
    }
    return 0;
}
