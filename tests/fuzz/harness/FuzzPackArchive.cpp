// Pack-archive lookup over an archive image: the image is the archive "pk.dat" of a scratch
// folder; the member "a.txt" and the member named by the first entry (in a subfolder when
// its name has "\") are looked up in the folder "pk" and read, directly and through
// CDataFile. Members are sized only as far as the archive's bytes can give them, so every
// size read here is bounded by the input.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/archive/PackArchive.h"
#include "foundation/files/DataFile.h"
#include "harness/FuzzSupport.h"

namespace {

// The first entry's name as a name inside the folder "pk": "\" separates its folders, while
// ':', '/' and the components "." and ".." (which would leave the folder) become '_'.
std::string FirstEntryName(std::span<const std::uint8_t> image)
{
    if (image.size() < 12)
        return {};
    const std::size_t nameSize = std::memcmp(image.data(), "quorpkDx", 8) == 0 ? 256 : 32;
    std::string name;
    for (std::size_t i = 12; i < image.size() && i < 12 + nameSize && image[i] != 0; ++i) {
        const char c = static_cast<char>(image[i]);
        name += c == '/' || c == ':' ? '_' : c;
    }
    std::string safe;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('\\', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        safe += part == "." || part == ".." ? std::string("_") : part;
        if (end < name.size())
            safe += '\\';
        start = end + 1;
    }
    return safe;
}

void LookUp(const std::string& member)
{
    const std::string fullName = FuzzEngineFolder() + "\\pk\\" + member;
    {
        PackArchiveMember found;
        if (!FindPackArchiveMember(fullName, found))
            return;
        if (found.damaged) {
            ReadPackArchiveMember(found, nullptr);
        } else {
            std::vector<std::uint8_t> image(found.unpackedSize ? found.unpackedSize : 1);
            ReadPackArchiveMember(found, image.data());
        }
    }
    CDataFile file;
    if (file.Read(fullName) == 0) {
        std::string line;
        while (file.ReadLine(line) == 0) {}
    }
    file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    const std::span<const std::uint8_t> image(data, size);
    if (!WriteFuzzFile("pk.dat", image))
        return 0;
    LookUp("a.txt");
    if (const std::string first = FirstEntryName(image); !first.empty() && first != "a.txt")
        LookUp(first);
    return 0;
}
