// MT19937, its saved state, the byte stream and the cosine table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/runtime/ByteStream.h"
#include "foundation/runtime/CosTable.h"
#include "foundation/runtime/MTRandom.h"

namespace {

TEST(MTRandom, ReferenceOutputsAndTheUnseededDefault)
{
    CMTRandom seeded;
    seeded.Seed(4357);
    EXPECT_EQ(seeded.Next(), 2867219139u);
    EXPECT_EQ(seeded.Next(), 1585203162u);
    EXPECT_EQ(seeded.Next(), 3113124129u);

    CMTRandom a, b;
    b.Seed(4357);
    for (int i = 0; i < 1500; ++i)  // past two regenerations
        ASSERT_EQ(a.Next(), b.Next()) << i;
}

TEST(MTRandom, SavedStateContinuesTheSequence)
{
    CMTRandom original;
    original.Seed(12345);
    for (int i = 0; i < 700; ++i)
        original.Next();
    CByteStream stream;
    original.Exchange(stream);
    EXPECT_EQ(stream.GetData().size(), (624u + 1u) * 4u);
    stream.StartLoading();
    CMTRandom restored;
    restored.Exchange(stream);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(restored.Next(), original.Next()) << i;
}

// A saved state whose index is out of range regenerates instead of reading past the words.
TEST(MTRandom, CorruptIndexCountsAsExhausted)
{
    CMTRandom source;
    source.Seed(99);
    CByteStream saved;
    source.Exchange(saved);  // index 624
    std::vector<std::uint8_t> bytes = saved.GetData();
    for (std::int32_t index : {624, 5000, -3, 0x7FFFFFFF}) {
        std::memcpy(bytes.data() + 624 * 4, &index, 4);
        CByteStream load(bytes);
        CMTRandom r;
        r.Exchange(load);
        CMTRandom expected;
        expected.Seed(99);
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(r.Next(), expected.Next()) << index;
    }
}

TEST(ByteStream, StoresInMemoryOrderAndLoadsNothingPastTheEnd)
{
    CByteStream stream;
    std::uint32_t v = 0x04030201u;
    std::int32_t s = -2;
    stream.Exchange(v);
    stream.Exchange(s);
    EXPECT_EQ(stream.GetData(), (std::vector<std::uint8_t>{1, 2, 3, 4, 0xFE, 0xFF, 0xFF, 0xFF}));
    stream.StartLoading();
    std::uint32_t a = 0, c = 7;
    std::int32_t b = 0;
    stream.Exchange(a);
    stream.Exchange(b);
    stream.Exchange(c);
    EXPECT_EQ(a, 0x04030201u);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0u);
    // Each read past the end clears the value it was given.
    CByteStream shortStream(std::vector<std::uint8_t>{1, 2, 3});
    c = 7;
    stream.Exchange(c);
    EXPECT_EQ(c, 0u);
    c = 7;
    shortStream.Exchange(c);
    EXPECT_EQ(c, 0u);
}

TEST(CosTable, EntriesAndSingleBuild)
{
    BuildCosTable();
    const struct {
        int index;
        std::int32_t value;
    } cases[] = {{0, 65536}, {1, 65531}, {3, 65491}, {64, 46340}, {128, 0}, {255, -65531}, {256, -65536}, {384, 0},
                 {511, 65531}};
    for (const auto& c : cases)
        EXPECT_EQ(CosTable[c.index], c.value) << c.index;
    // A second build computes nothing; the shared entry is put back as it was.
    const std::int32_t kept = CosTable[3];
    CosTable[3] = 7;
    BuildCosTable();
    EXPECT_EQ(CosTable[3], 7);
    CosTable[3] = kept;
}

} // namespace
