// CDataFile over a lent memory block: whole lines, lines into a short buffer, quoted strings
// into a short buffer and raw reads, each pass from the start of the image.
// Input: one byte for the buffer sizes, then the file image.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/DataFile.h"
#include "foundation/files/LentMemory.h"
#include "harness/FuzzSupport.h"

namespace {

// A fresh copy per pass keeps every read inside its own allocation.
template <typename Pass>
void ReadPass(std::span<const std::uint8_t> image, Pass pass)
{
    const std::vector<std::uint8_t> copy(image.begin(), image.end());
    CLentMemoryBlock lent(copy.data(), copy.size());
    CDataFile file;
    if (file.Read(lent.GetName()) != 0)
        return;
    pass(file);
    file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    FuzzInput input(data, size);
    const unsigned sizes = input.Byte();
    const unsigned lineSize = (sizes & 0x0F) + 1;           // 1..16
    const unsigned quotedSize = ((sizes >> 4) & 0x0F) + 1;  // 1..16
    const auto image = input.Rest();
    if (image.empty())
        return 0;  // a zero-length block cannot be lent

    ReadPass(image, [](CDataFile& file) {
        std::string line;
        while (file.ReadLine(line) == 0) {}
    });
    ReadPass(image, [lineSize](CDataFile& file) {
        std::vector<char> buffer(lineSize);
        // A one-byte buffer takes nothing of a line: stop when the cursor stays put.
        for (;;) {
            const std::size_t before = file.GetReadOffset();
            const int result = file.ReadLine(buffer.data(), lineSize);
            if ((result != 0 && result != 2) || (result == 2 && file.GetReadOffset() == before))
                break;
        }
    });
    ReadPass(image, [quotedSize](CDataFile& file) {
        std::vector<char> buffer(quotedSize);
        for (;;) {
            const std::size_t before = file.GetReadOffset();
            if (file.ReadQuotedString(buffer.data(), quotedSize) != 0 || file.GetReadOffset() == before)
                break;
        }
    });
    ReadPass(image, [lineSize](CDataFile& file) {
        std::vector<std::uint8_t> buffer(lineSize);
        while (file.ReadData(buffer.data(), lineSize) == 0) {}
        std::string line;
        file.Rewind();
        file.ReadLine(line);
    });
    return 0;
}
