// The .qga loader over a file image, into a surface on the heap and one with a drawing handle.
#include <cstdint>
#include <string>

#include "graphics/surface/DIBSurface32.h"
#include "harness/FuzzSupport.h"

namespace {

// Headers may claim surfaces up to 1 GiB that the loader makes (and clears on failure) before
// it looks at the payload; the harness passes over claims above this budget (see the fuzzing
// notes).
constexpr std::uint64_t kLargestSurface = 16u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    FuzzInput header(data, size);
    for (int i = 0; i < 4; ++i)
        header.Byte();
    const auto width = static_cast<std::int32_t>(header.Word32());
    const auto height = static_cast<std::int32_t>(header.Word32());
    if (width > 0 && height > 0 && std::uint64_t(width) * std::uint64_t(height) * 4 > kLargestSurface)
        return 0;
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
