// LZSS decoding of a stream with an output size taken from the input.
// Input: mode byte (bit 0: the decoder allocates), 3 bytes output size (little-endian, kept
// below 1 MiB), then the stream.
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/archive/Lzss.h"
#include "harness/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const bool allocate = input.Byte() & 1;
    unsigned outSize = input.Word16();
    outSize |= (input.Byte() & 0x0F) << 16;
    const auto stream = input.Rest();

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
