// QSerialize::Load of a dump image, then every group the image names opened in load mode and
// walked with every typed Set, in an order that turns with the group. Loaded twice: from the
// start and from the offset held in the first word.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/serialize/QSerialize.h"
#include "harness/FuzzSupport.h"

namespace {

constexpr std::size_t kLargestWalk = 64;  // groups walked per load
constexpr int kSetKinds = 11;

std::uint32_t WordAt(std::span<const std::uint8_t> image, std::uint64_t at)
{
    if (at + 4 > image.size())
        return 0;
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
           static_cast<std::uint32_t>(image[at + 3]) << 24;
}

void SetOne(QSerialize& serializer, int kind)
{
    switch (kind) {
    case 0: { std::uint32_t v = 0; serializer.Set(v, "dword"); break; }
    case 1: { std::uint32_t key = 0; serializer.SetVarName(key); break; }
    case 2: { int v = 0; serializer.Set(v, "int"); break; }
    case 3: { std::string v; serializer.Set(v, "string"); break; }
    case 4: { bool v = false; serializer.Set(v, "bool"); break; }
    case 5: { RECT v; serializer.Set(v, "rect"); break; }
    case 6: { std::vector<int> v; serializer.Set(&v, "ints"); break; }
    case 7: { std::vector<std::int64_t> v; serializer.Set(&v, "int64s"); break; }
    case 8: { std::vector<std::string> v; serializer.Set(&v, "strings"); break; }
    case 9: { std::vector<QValue> v; serializer.Set(&v, "values"); break; }
    default: { QBoolArray v; serializer.Set(&v, "bools"); break; }
    }
}

// Opens each group whose head the dump at base holds and reads it with every kind of Set.
void WalkGroups(QSerialize& serializer, std::span<const std::uint8_t> image, std::uint64_t base)
{
    const std::uint32_t count = WordAt(image, base);
    std::uint64_t at = base + 4 + std::uint64_t(count) * 4;  // first group's head
    for (std::uint32_t g = 0; g < std::min<std::uint64_t>(count, kLargestWalk); ++g) {
        const std::uint32_t length = WordAt(image, base + 4 + std::uint64_t(g) * 4);
        const std::uint32_t tagWord = WordAt(image, at);
        const std::uint32_t id = WordAt(image, at + 4);
        const char tag[4] = {static_cast<char>(tagWord), static_cast<char>(tagWord >> 8),
                             static_cast<char>(tagWord >> 16), static_cast<char>(tagWord >> 24)};
        serializer.Start(std::string_view(tag, 4), id);
        for (int k = 0; k < kSetKinds; ++k)
            SetOne(serializer, (k + static_cast<int>(g)) % kSetKinds);
        serializer.End();
        at += std::uint64_t(length) * 4;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    const std::span<const std::uint8_t> image(data, size);
    if (!WriteFuzzFile("dump.dat", image))
        return 0;
    const std::string name = FuzzEngineFolder() + "\\dump.dat";

    QSerialize serializer;
    if (serializer.Load(name, 0))
        WalkGroups(serializer, image, 0);
    serializer.Clear();
    if (serializer.Load(name, -1))
        WalkGroups(serializer, image, WordAt(image, 0));
    // Calls with no group open are refused, not applied.
    serializer.Clear();
    SetOne(serializer, static_cast<int>(size % kSetKinds));
    return 0;
}
