// LZSS decoding of a stream with an output size taken from the input.
// Input: mode byte (bit 0: the decoder allocates; bit 1: the size counts 16-byte units),
// 2 bytes output size (little-endian), then the stream.
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/archive/Lzss.h"
#include "harness/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const unsigned mode = input.Byte();
    const bool allocate = mode & 1;
    const unsigned outSize = input.Word16() << ((mode & 2) ? 4 : 0);
    // A copy of exactly the stream's size: a read past it is caught by the address checker.
    const std::vector<std::uint8_t> stream(input.Rest().begin(), input.Rest().end());

    CLzssCodec codec;
    if (allocate) {
        std::uint8_t* output = nullptr;
        const int result = codec.LzssDecode(stream.data(), stream.size(), &output, outSize, true);
        if (result == 1 && output)
            __builtin_trap();  // size 0 must allocate nothing
        delete[] output;
    } else {
        // Exactly outSize bytes: a write past them is caught by the address checker.
        std::vector<std::uint8_t> buffer(outSize);
        std::uint8_t* output = buffer.data();
        codec.LzssDecode(stream.data(), stream.size(), &output, outSize, false);
    }
    return 0;
}
