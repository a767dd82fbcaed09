/*
 * Checks the LZSS decoder and encoder against fixed streams, a byte-by-byte reference decoder and
 * each other. The tests read the decoder's results as 0 for success, 1 for a zero size, 2 for a
 * stream that ran out and 3 for a stop asked for by the thread's end check. Decode wraps the codec
 * with guard bytes to catch writes past the size. Encoder tests cover golden streams, failure once
 * the stream reaches its size limit, a trial pass without output that must agree with the real
 * one, and round trips through the decoder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/archive/Lzss.h"
#include "foundation/archive/LzssEncoder.h"
#include "fuzz/harness/LzssReferenceDecode.h"
#include "platform/runtime/EndAskStride.h"
#include "support/ScopedThreadEndCheck.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes into a buffer with guard bytes after it, so writes past size are caught even
// without the sanitizer.
int Decode(const Bytes& stream, unsigned size, Bytes& out, std::size_t* used = nullptr)
{
    // Sixteen guard bytes of 0xCC follow the requested size; any that change show an overrun.
    Bytes buffer(size + 16, 0xCC);
    std::uint8_t* output = buffer.data();
    CLzssCodec codec;
    // allocate is false, so the decoder writes into the caller's buffer through output.
    const int result = codec.LzssDecode(stream.data(), stream.size(), &output, size, false, used);
    for (std::size_t i = size; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xCC) << "wrote past size at " << i;
    out.assign(buffer.begin(), buffer.begin() + size);
    return result;
}

// Copies the characters without a terminator, matching decoded output byte for byte.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct DecodeCase {
    const char* what;
    Bytes stream;
    unsigned size;
    int result;
    Bytes expected;
    // used is set to 99 before each call, so a decoder that never writes it fails the check.
    std::size_t used; // stream bytes taken
};

TEST(LzssDecode, Goldens)
{
    // Stream layout: a flag byte whose bits, lowest first, mark 1 as a literal and 0 as a two-byte
    // reference. In "run through its own output", flag 0x01 gives literal 'A', then 0xEE 0xFE
    // gives position 0xEE plus 0xF0 shifted up four, which is 4078, and length 0xE + 3 = 17, so 18
    // bytes; "reference into the zero ring" copies 0x0F + 3 = 18 zeros from position 0.
    const DecodeCase cases[] = {
        {"three literals", {0x07, 'a', 'b', 'c'}, 3, 0, Text("abc"), 4},
        {"stops at size without the last literal", {0x07, 'a', 'b'}, 2, 0, Text("ab"), 3},
        {"bytes left after the size", {0x0F, 'a', 'b', 'c', 'd'}, 3, 0, Text("abc"), 4},
        {"reference into the zero ring", {0x00, 0x00, 0x0F}, 18, 0, Bytes(18, 0), 3},
        {"run through its own output", {0x01, 0x41, 0xEE, 0xFE}, 18, 0, Bytes(18, 0x41), 4},
        {"last reference longer than needed", {0x01, 0x41, 0xEE, 0xFE}, 5, 0, Bytes(5, 0x41), 4},
        {"stream runs out: zeros after", {0x07, 'a'}, 4, 2, {'a', 0, 0, 0}, 2},
        {"reference cut in half", {0x01, 'x', 0xEE}, 3, 2, {'x', 0, 0}, 2},
        {"empty stream", {}, 3, 2, {0, 0, 0}, 0},
        {"second flag byte missing", {0xFF, '1', '2', '3', '4', '5', '6', '7', '8'}, 9, 2,
         Text(std::string("12345678") + '\0'), 9},
    };
    for (const DecodeCase& c : cases) {
        Bytes out;
        std::size_t used = 99;
        EXPECT_EQ(Decode(c.stream, c.size, out, &used), c.result) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(used, c.used) << c.what;
    }
}

// A stream of whole groups that gives at least size bytes: runs of literals and references of
// every length and distance, as a file's stream has them.
Bytes MixedStream(std::size_t size)
{
    // Each group is either eight literals under flag 0xFF or eight references under flag 0x00.
    Bytes stream;
    std::mt19937 random(5);
    std::size_t out = 0;
    while (out < size) {
        if (random() % 4 == 0) {
            stream.push_back(0xFF);
            for (int i = 0; i < 8; ++i)
                stream.push_back(static_cast<std::uint8_t>(random()));
            out += 8;
            continue;
        }
        stream.push_back(0x00);
        for (int i = 0; i < 8; ++i) {
            const unsigned p = random() % kLzssRingSize;
            const unsigned length = random() % 16;
            stream.push_back(static_cast<std::uint8_t>(p));
            // The top four bits of the 12-bit position go in the high nibble; the low nibble holds
            // the length less the shortest match.
            stream.push_back(static_cast<std::uint8_t>((p >> 4 & 0xF0) | length));
            out += length + kLzssShortestMatch;
        }
    }
    return stream;
}

TEST(LzssDecode, ADecodeThatAnswersAnEndLooksEveryFewMegabytesAndStopsThere)
{
    // Three and a half strides of output: looks after the first, second and third.
    const unsigned size = static_cast<unsigned>(kEndAskStrideBytes * 7 / 2);
    const Bytes stream = MixedStream(size);
    Bytes expected(size);
    ASSERT_EQ(LzssReferenceDecode(stream.data(), stream.size(), expected.data(), size), 0);
    const struct {
        bool answering;
        int endFromLook;  // 0: never ending
        int result;
        int looks;
    } cases[] = {
        {true, 0, 0, 3},
        {true, 2, 3, 2},   // stops once two strides are out
        {true, 1, 3, 1},
        {false, 1, 0, 0},  // a decode that does not answer never looks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answering ? "answering" : "not answering") + ", end from look " +
                     std::to_string(c.endFromLook));
        // The check reports an end on look number endFromLook; 0 never reports one.
        CScopedThreadEndCheck check(c.endFromLook);
        Bytes buffer(size + 16, 0xCC);
        std::uint8_t* output = buffer.data();
        CLzssCodec codec;
        EXPECT_EQ(codec.LzssDecode(stream.data(), stream.size(), &output, size, false, nullptr, c.answering), c.result);
        EXPECT_EQ(check.Looks(), c.looks);
        for (std::size_t i = size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xCC) << "wrote past size at " << i;
        // What came out before the stop is the stream's, and nothing was written long after.
        const std::size_t done = c.result == 0 ? size : kEndAskStrideBytes * static_cast<std::size_t>(c.looks);
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(done), buffer.begin()));
        if (c.result == 3) {
            // Checking a byte 1024 past the stop shows that decoding did not go on long after the
            // end was reported.
            EXPECT_EQ(buffer[done + 1024], 0xCC);
        }
    }
}

TEST(LzssDecode, SizeZeroTouchesNothingAndAllocateHandsOverTheBuffer)
{
    CLzssCodec codec;
    const std::uint8_t stream[] = {0x07, 'a', 'b', 'c'};
    // A non-null dummy that is never dereferenced, so an unchanged pointer proves a zero size
    // leaves output alone.
    std::uint8_t* output = reinterpret_cast<std::uint8_t*>(0x1);
    EXPECT_EQ(codec.LzssDecode(stream, sizeof stream, &output, 0, true), 1);
    EXPECT_EQ(output, reinterpret_cast<std::uint8_t*>(0x1));

    output = nullptr;
    ASSERT_EQ(codec.LzssDecode(stream, sizeof stream, &output, 3, true), 0);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(output), 3), "abc");
    // With allocate true the decoder allocates the buffer with new[] and the caller releases it.
    delete[] output;
}

TEST(LzssDecode, HostileStreamsStayInsideTheirBuffers)
{
    // Random bytes as streams, cut at random lengths, each held in a buffer of exactly its
    // length so the sanitizer sees any read past it.
    std::mt19937 random(7);
    CLzssCodec codec;
    for (int round = 0; round < 300; ++round) {
        const std::size_t length = random() % 64;
        // An empty stream still gets a one-byte allocation so the pointer is valid; length 0 is
        // passed, so it is never read.
        std::unique_ptr<std::uint8_t[]> stream(new std::uint8_t[length ? length : 1]);
        for (std::size_t i = 0; i < length; ++i)
            stream[i] = static_cast<std::uint8_t>(random());
        const unsigned size = 1 + random() % 6000;
        std::uint8_t* output = nullptr;
        const int result = codec.LzssDecode(stream.get(), length, &output, size, true);
        // Random streams either fill the size or run out; no other result is allowed.
        EXPECT_TRUE(result == 0 || result == 2);
        delete[] output;
    }
}

TEST(LzssDecode, SizeLimitBoundsEveryStream)
{
    // The densest stream: every item a reference of 18 bytes.
    Bytes stream;
    // Ten groups of a 0x00 flag and eight references 0x00 0x0F, each of length 18: 17 stream bytes
    // give 144 output bytes, so 170 bytes give 1440.
    for (int group = 0; group < 10; ++group) {
        stream.push_back(0x00);
        for (int item = 0; item < 8; ++item) {
            stream.push_back(0x00);
            stream.push_back(0x0F);
        }
    }
    const unsigned limit = static_cast<unsigned>(LzssDecodedSizeLimit(stream.size()));
    Bytes out;
    EXPECT_EQ(Decode(stream, 10 * 144, out), 0);
    EXPECT_GE(limit, 10u * 144);
    // One byte more than the stream can give makes it run out.
    EXPECT_EQ(Decode(stream, 10 * 144 + 1, out), 2);
}

Bytes MakeInput(std::size_t size, std::size_t period, unsigned seed);

// Streams that reach the decoder's wide copies: 4096 literals (past the zero ring), then
// groups whose references take every distance below 40 and the far ones, every length and
// flag bytes of every shape.
Bytes CraftedStream(unsigned seed)
{
    // The first 512 groups are 4096 literals, overwriting the whole zero ring before any
    // reference.
    std::mt19937 random(seed);
    Bytes stream;
    for (int group = 0; group < 512; ++group) {
        stream.push_back(0xFF);
        for (int i = 0; i < 8; ++i)
            stream.push_back(static_cast<std::uint8_t>(random() % 3 ? 'a' + random() % 5 : random()));
    }
    std::size_t o = 4096;
    for (int group = 0; group < 3000; ++group) {
        const unsigned flags = random() % 4 == 0 ? 0xFF : random() % 256;
        stream.push_back(static_cast<std::uint8_t>(flags));
        for (int bit = 0; bit < 8; ++bit) {
            if (flags >> bit & 1) {
                stream.push_back(static_cast<std::uint8_t>(random()));
                ++o;
                continue;
            }
            const unsigned d = random() % 2 ? 1 + random() % 40 : 1 + random() % 4096;
            const unsigned length = 3 + random() % 16;
            // After o output bytes the write position is kLzssStartPosition + o modulo the ring
            // size, so subtracting d points d bytes back; distances up to 40 overlap the output
            // being written.
            const unsigned p = (kLzssStartPosition + o - d) % kLzssRingSize;
            stream.push_back(static_cast<std::uint8_t>(p));
            stream.push_back(static_cast<std::uint8_t>((p >> 4 & 0xF0) | (length - 3)));
            o += length;
        }
    }
    return stream;
}

TEST(LzssDecode, MatchesTheByteByByteDecoderOnEveryKindOfStream)
{
    struct Source {
        const char* what;
        Bytes stream;
    };
    std::vector<Source> sources;
    for (unsigned seed : {1u, 2u})
        sources.push_back({"crafted references", CraftedStream(seed)});
    std::mt19937 random(11);
    Bytes noise(30000);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    sources.push_back({"random bytes", noise});
    {
        const Bytes input = MakeInput(200000, 1000, 5);
        CLzssEncoder encoder;
        std::unique_ptr<std::uint8_t[]> stream;
        std::uint32_t count = 0;
        ASSERT_EQ(encoder.LzssEncode(input.data(), stream, static_cast<std::uint32_t>(input.size()), count, true), 0);
        sources.push_back({"encoder output", Bytes(stream.get(), stream.get() + count)});
    }
    for (const Source& source : sources) {
        // The largest size any stream of this length could fill, used to decode everything it
        // holds.
        const std::size_t full = LzssDecodedSizeLimit(source.stream.size());
        // Whole streams and streams cut short, decoded to sizes the stream cannot fill, fills
        // about exactly, and stops short of.
        for (std::size_t cut : {source.stream.size(), source.stream.size() * 2 / 3, std::size_t{5000}}) {
            const Bytes stream(source.stream.begin(), source.stream.begin() + static_cast<std::ptrdiff_t>(cut));
            Bytes all(full);
            // The full decode's result is compared with the reference decode at size full, keeping
            // the reference consistent with itself.
            const int fullResult = LzssReferenceDecode(stream.data(), stream.size(), all.data(), full);
            // Sizes past what the stream holds, about half of it and just past the 4096 bytes of
            // the zero ring, so each call ends in a different place.
            for (std::size_t size : {full, full / 2 + 7, std::size_t{4100}, std::size_t{4096 + 175},
                                     std::size_t{4096 + 176}, std::size_t{4096 + 177}}) {
                Bytes expected(size);
                std::size_t expectedUsed = 0;
                const int expectedResult =
                    LzssReferenceDecode(stream.data(), stream.size(), expected.data(), size, &expectedUsed);
                if (size == full) {
                    ASSERT_EQ(expectedResult, fullResult);
                }
                Bytes out;
                std::size_t used = 0;
                // Result, bytes and stream use must all match the byte-by-byte decoder for every
                // cut and size.
                ASSERT_EQ(Decode(stream, static_cast<unsigned>(size), out, &used), expectedResult)
                    << source.what << ", cut " << cut << ", size " << size;
                ASSERT_EQ(out, expected) << source.what << ", cut " << cut << ", size " << size;
                ASSERT_EQ(used, expectedUsed) << source.what << ", cut " << cut << ", size " << size;
            }
        }
    }
}

struct EncodeCase {
    const char* what;
    Bytes input;
    int result;
    // On success count must equal this stream's length; on failure the count field below is
    // checked instead.
    Bytes stream;        // expected on success
    std::uint32_t count; // expected count on failure
};

TEST(LzssEncode, Goldens)
{
    Bytes alphabet;
    for (char c = 'a'; c <= 'z'; ++c)
        alphabet.push_back(static_cast<std::uint8_t>(c));
    const EncodeCase cases[] = {
        {"18 x A: literal, reference 4078 length 17", Bytes(18, 0x41), 0, {0x01, 0x41, 0xEE, 0xFE}, 0},
        {"20 x A: literal, reference length 18, literal", Bytes(20, 0x41), 0,
         {0x05, 0x41, 0xEE, 0xFF, 0x41}, 0},
        {"20 zeros: the zero ring at 4060, then 2 literals", Bytes(20, 0), 0,
         {0x06, 0xDC, 0xFF, 0x00, 0x00}, 0},
        {"a to z reach the limit at the second group", alphabet, 1, {}, 18},
    };
    CLzssEncoder encoder;
    for (const EncodeCase& c : cases) {
        // Each case runs both without and with allocation; a failure must leave output empty in
        // both.
        for (bool allocate : {false, true}) {
            std::unique_ptr<std::uint8_t[]> output;
            std::uint32_t count = 12345;
            const int result = encoder.LzssEncode(c.input.data(), output,
                                                  static_cast<std::uint32_t>(c.input.size()), count, allocate);
            EXPECT_EQ(result, c.result) << c.what;
            if (c.result == 0) {
                ASSERT_EQ(count, c.stream.size()) << c.what;
                if (allocate) {
                    ASSERT_TRUE(output) << c.what;
                    EXPECT_EQ(Bytes(output.get(), output.get() + count), c.stream) << c.what;
                }
            } else {
                EXPECT_EQ(count, c.count) << c.what;
                EXPECT_FALSE(output) << c.what;
            }
        }
    }
}

TEST(LzssEncode, SmallInputsFailAtTheMinimumSize)
{
    struct Case {
        std::uint32_t minimum;
        std::size_t size;
        int result;
        bool countTouched;
    };
    // 9 bytes have a limit of 1: no stream can be that short.
    const Case cases[] = {{8, 8, 1, false}, {8, 9, 1, true},   {16, 16, 1, false},
                          {16, 17, 0, true}, {8, 17, 0, true}};
    for (const Case& c : cases) {
        CLzssEncoder encoder(c.minimum);
        const Bytes input(c.size, 0);
        std::unique_ptr<std::uint8_t[]> output;
        std::uint32_t count = 999;
        EXPECT_EQ(encoder.LzssEncode(input.data(), output, static_cast<std::uint32_t>(c.size), count, true),
                  c.result)
            << c.minimum << "/" << c.size;
        EXPECT_EQ(count != 999, c.countTouched) << c.minimum << "/" << c.size;
        EXPECT_EQ(static_cast<bool>(output), c.result == 0);
    }
}

// Game-like inputs: periodic patterns, text with repeats, and noise.
Bytes MakeInput(std::size_t size, std::size_t period, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes pattern(period);
    for (std::uint8_t& b : pattern)
        b = static_cast<std::uint8_t>(random() % 7 == 0 ? random() : 'a' + random() % 4);
    Bytes input(size);
    for (std::size_t i = 0; i < size; ++i)
        input[i] = pattern[i % period];
    return input;
}

TEST(LzssEncode, RoundTripsThroughTheDecoder)
{
    const std::size_t sizes[] = {9, 19, 100, 4095, 4096, 4097, 70000, 1 << 20};
    const std::size_t periods[] = {1, 2, 3, 17, 18, 19, 1000, 4095, 4096, 4097, 5000};
    CLzssEncoder encoder;
    int packed = 0;
    for (std::size_t size : sizes) {
        for (std::size_t period : periods) {
            if (size == (1u << 20) && period != 1 && period != 5000)
                continue;  // two large ones are enough
            const Bytes input = MakeInput(size, period, static_cast<unsigned>(size * 31 + period));
            std::unique_ptr<std::uint8_t[]> stream;
            std::uint32_t trial = 0;
            std::uint32_t count = 0;
            // The pass without allocation only measures, and must agree with the allocating pass
            // on result and count.
            const int trialResult = encoder.LzssEncode(input.data(), stream, static_cast<std::uint32_t>(size), trial, false);
            const int result = encoder.LzssEncode(input.data(), stream, static_cast<std::uint32_t>(size), count, true);
            ASSERT_EQ(trialResult, result) << size << "/" << period;
            ASSERT_EQ(trial, count) << size << "/" << period;
            if (result != 0)
                continue;
            ++packed;
            // The decoder gets exactly the stream's bytes: it must need no more.
            Bytes exact(stream.get(), stream.get() + count);
            Bytes out;
            ASSERT_EQ(Decode(exact, static_cast<unsigned>(size), out), 0) << size << "/" << period;
            ASSERT_EQ(out, input) << size << "/" << period;
        }
    }
    // Most combinations must compress; failures are skipped above, so this keeps the loop from
    // passing vacuously.
    EXPECT_GT(packed, 40);
}

TEST(LzssEncode, NoiseFailsAndTheObjectStaysUsable)
{
    std::mt19937 random(3);
    Bytes noise(50000);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    CLzssEncoder encoder;
    std::unique_ptr<std::uint8_t[]> output;
    std::uint32_t count = 0;
    EXPECT_EQ(encoder.LzssEncode(noise.data(), output, static_cast<std::uint32_t>(noise.size()), count, true), 1);
    // Random bytes do not compress, so the count has reached the limit of the input size minus 8
    // when encoding gives up.
    EXPECT_GE(count, noise.size() - 8);
    EXPECT_FALSE(output);

    const Bytes runs(20, 0x41);
    // The same encoder, used again after a failure, still produces the golden stream for twenty
    // 'A's.
    ASSERT_EQ(encoder.LzssEncode(runs.data(), output, 20, count, true), 0);
    EXPECT_EQ(Bytes(output.get(), output.get() + count), (Bytes{0x05, 0x41, 0xEE, 0xFF, 0x41}));
}

}  // namespace
