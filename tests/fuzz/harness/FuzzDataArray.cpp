// QDataFileReader::ReadArray of an array file (through a lent memory block), then the data
// arrays of the same file selected and read to their end.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/LentMemory.h"
#include "harness/FuzzSupport.h"
#include "script/data/QDataFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> copy(data, data + size);
    CLentMemoryBlock lent(copy.data(), copy.size());
    QDataFileReader reader;
    std::vector<QFixed> values;
    reader.ReadArray(lent.GetName(), values);
    for (std::int32_t n = -1; n <= 10; ++n) {
        reader.Select({}, n);
        QFixed number = 0;
        std::string text;
        for (int i = 0; i < 4096 && (reader.NextNumber(number) || reader.NextString(text)); ++i) {}
    }
    return 0;
}
