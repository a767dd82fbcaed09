// The tempo map of Standard MIDI files: lengths and positions in milliseconds from ticks,
// and files that are cut short or malformed.
#include <gtest/gtest.h>

#include "sound/midi/MidiTempoMap.h"
#include "support/MidiFiles.h"

namespace {

// Views the string's bytes as unsigned without copying, so the span lives only as long as the
// string does.
std::span<const std::uint8_t> Bytes(const std::string& file)
{
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

TEST(MidiTempoMapTest, LengthsFollowEveryTempoChange)
{
    // Each event's first number is its delta from the event before, so the note off lands at tick
    // 384.
    const std::vector<MidiEvent> note = {{0, {0x90, 60, 100}}, {384, {0x80, 60, 0}}};
    struct Case {
        const char* what;
        std::string file;
        int length;
        std::uint32_t endTick;
    };
    // With 96 ticks a quarter, 384 ticks at 500000 µs a quarter are 4 quarters, which is 2000 ms.
    // With the change, the first 192 ticks take 1000 ms and the next 192 take 500 ms. A missing
    // tempo counts as 500000. At 480 ticks a quarter, the end of track 96 ticks after the note off
    // gives tick 480, which is 500 ms. The first track's 1000000 applies over the second track's
    // 768 ticks, giving 8000 ms.
    const Case cases[] = {
        {"one tempo", MidiHeader(0, 1, 96) + MidiTrack({Tempo(0, 500000), note[0], note[1]}, 0), 2000, 384},
        {"a change at 192", MidiHeader(0, 1, 96) + MidiTrack({Tempo(0, 500000), note[0], Tempo(192, 250000), {192, {0x80, 60, 0}}}, 0), 1500, 384},
        {"no tempo: 120 a minute", MidiHeader(0, 1, 96) + MidiTrack(note, 0), 2000, 384},
        {"end of track after the last note", MidiHeader(0, 1, 480) + MidiTrack(note, 96), 500, 480},
        {"tempo in the first track of two, the longest track ends it",
         MidiHeader(1, 2, 96) + MidiTrack({Tempo(0, 1000000)}, 0) + MidiTrack({note[0], {768, {0x80, 60, 0}}}, 0), 8000, 768},
        {"running status", MidiHeader(0, 1, 96) + MidiTrack({{0, {0x90, 60, 100}}, {96, {60, 0}}, {96, {62, 100}}}, 0), 1000, 192},
    };
    for (const Case& c : cases) {
        CMidiTempoMap map;
        ASSERT_TRUE(map.Read(Bytes(c.file))) << c.what;
        EXPECT_EQ(map.GetLength(), c.length) << c.what;
        EXPECT_EQ(map.GetEndTick(), c.endTick) << c.what;
    }
}

TEST(MidiTempoMapTest, PositionsAndTicksConvertBothWays)
{
    CMidiTempoMap map;
    const std::string file = MidiHeader(0, 1, 96) +
                             MidiTrack({Tempo(0, 500000), {0, {0x90, 60, 100}}, Tempo(192, 250000), {192, {0x80, 60, 0}}}, 0);
    ASSERT_TRUE(map.Read(Bytes(file)));
    // Up to tick 192 each 96 ticks take 500 ms; after the change each 96 take 250 ms, so 1250 ms
    // is tick 288.
    const std::pair<int, std::uint32_t> points[] = {{0, 0}, {500, 96}, {1000, 192}, {1250, 288}, {1500, 384}};
    for (const auto& [ms, tick] : points) {
        EXPECT_EQ(map.MsToTick(ms), tick) << ms;
        EXPECT_EQ(map.TickToMs(tick), ms) << tick;
    }
    // Times before the start clamp to tick 0.
    EXPECT_EQ(map.MsToTick(-5), 0u);
    EXPECT_EQ(map.MsToTick(99999), 384u);   // clamped to the end
}

TEST(MidiTempoMapTest, MalformedFilesAreRefusedOrCutWithoutReadingPastTheEnd)
{
    const std::string good = MidiHeader(0, 1, 96) + MidiTrack({{0, {0x90, 60, 100}}, {384, {0x80, 60, 0}}}, 0);
    struct Refused {
        const char* what;
        std::string file;
    };
    // Refused are a header shorter than its 14 bytes, no tracks, a division with its top bit set
    // (SMPTE frames), division 0, or a header length past the file's end; the length stays 0 for
    // each.
    const Refused refused[] = {
        {"empty", ""},
        {"not a MIDI file", "RIFF\x10\0\0\0WAVEfmt "},
        {"header cut", good.substr(0, 12)},
        {"no track", MidiHeader(0, 0, 96)},
        {"SMPTE frames", MidiHeader(0, 1, 0xE728) + good.substr(14)},
        {"division 0", MidiHeader(0, 1, 0) + good.substr(14)},
        {"header length beyond the file", "MThd" + BigEndianBytes(0xFFFFFFF0, 4) + good.substr(8)},
    };
    for (const Refused& r : refused) {
        CMidiTempoMap map;
        EXPECT_FALSE(map.Read(Bytes(r.file))) << r.what;
        EXPECT_EQ(map.GetLength(), 0) << r.what;
    }

    struct Cut {
        const char* what;
        std::string file;
        std::uint32_t endTick;
    };
    std::string body;   // a note on at 96, then a delta that never ends
    PutVariableLength(body, 96);
    // The four 0xFF bytes all have the continuation bit set, so this delta never ends inside the
    // track.
    body += "\x90\x3C\x64\xFF\xFF\xFF\xFF";
    // A damaged track is read up to the damage: Read still succeeds and the end tick is the last
    // one reached. Three deltas of 0x0FFFFFFF, the largest four-byte variable-length value, sum to
    // 0x2FFFFFFD, which still fits in 32 bits.
    const Cut cuts[] = {
        {"track length beyond the file", good.substr(0, good.size() - 6), 0},
        {"delta without end", MidiHeader(0, 1, 96) + "MTrk" + BigEndianBytes(static_cast<std::uint32_t>(body.size()), 4) + body, 96},
        {"data without a status", MidiHeader(0, 1, 96) + MidiTrack({{10, {0x90, 60, 1}}}, 0).substr(0, 8) + std::string("\x00\x3C\x00\x00\x3C\x00", 6), 0},
        {"meta length beyond the track", MidiHeader(0, 1, 96) + "MTrk" + BigEndianBytes(5, 4) + std::string("\x00\xFF\x51\x7F\x07", 5), 0},
        {"a huge delta", MidiHeader(0, 1, 96) + MidiTrack({{0x0FFFFFFF, {0x90, 60, 1}}, {0x0FFFFFFF, {0x80, 60, 1}}}, 0x0FFFFFFF), 0x2FFFFFFD},
    };
    for (const Cut& c : cuts) {
        CMidiTempoMap map;
        EXPECT_TRUE(map.Read(Bytes(c.file))) << c.what;
        EXPECT_EQ(map.GetEndTick(), c.endTick) << c.what;
        // The length must not go negative, even for the huge end tick.
        EXPECT_GE(map.GetLength(), 0) << c.what;
    }
}

}  // namespace
