// The engine's LZSS decoder against the plainest one (LzssReferenceDecode.h): for any stream
// and output size both must give the same bytes and the same result. The engine's decoder
// moves 8 and 16 bytes at a time past the first 4 KB, so sizes go well past that; a size
// the stream cannot fill is cut to a little more than it can (the rest is zeros either way),
// which keeps runs fast.
// Input: 3 bytes output size (little-endian, 0 taken as 1), then the stream.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/archive/Lzss.h"
#include "harness/FuzzSupport.h"
#include "harness/LzssReferenceDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint32_t low = input.Word16();
    std::uint32_t outSize = low | input.Byte() << 16;
    const std::size_t streamLength = input.Rest().size();
    outSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(outSize, LzssDecodedSizeLimit(streamLength) + 200));
    if (outSize == 0)
        outSize = 1;
    // Copies of exactly their sizes: a read or write past them is caught by the address checker.
    const std::vector<std::uint8_t> stream(input.Rest().begin(), input.Rest().end());
    std::vector<std::uint8_t> expected(outSize);
    std::vector<std::uint8_t> decoded(outSize);
    const int expectedResult = LzssReferenceDecode(stream.data(), stream.size(), expected.data(), outSize);
    CLzssCodec codec;
    std::uint8_t* output = decoded.data();
    const int result = codec.LzssDecode(stream.data(), stream.size(), &output, outSize, false);
    if (result != expectedResult || decoded != expected)
        __builtin_trap();
    return 0;
}
