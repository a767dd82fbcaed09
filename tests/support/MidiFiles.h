#pragma once
// Standard MIDI files built by the tests: tracks of (delta ticks, event bytes) and the header
// around them.
#include <cstdint>
#include <string>
#include <vector>

struct MidiEvent {
    std::uint32_t delta;
    std::vector<std::uint8_t> bytes;
};

inline void PutVariableLength(std::string& out, std::uint32_t value)
{
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while (value >>= 7)
        bytes[n++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
    while (n > 0)
        out += static_cast<char>(bytes[--n]);
}

inline std::string BigEndianBytes(std::uint32_t value, int count)
{
    std::string out;
    for (int i = count - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The events of a track, ending with the end-of-track event at endDelta after the last.
inline std::string MidiTrack(const std::vector<MidiEvent>& events, std::uint32_t endDelta)
{
    std::string body;
    for (const MidiEvent& event : events) {
        PutVariableLength(body, event.delta);
        body.append(event.bytes.begin(), event.bytes.end());
    }
    PutVariableLength(body, endDelta);
    body += std::string("\xFF\x2F\x00", 3);
    return "MTrk" + BigEndianBytes(static_cast<std::uint32_t>(body.size()), 4) + body;
}

inline std::string MidiHeader(int format, int tracks, int division)
{
    return "MThd" + BigEndianBytes(6, 4) + BigEndianBytes(format, 2) + BigEndianBytes(tracks, 2) +
           BigEndianBytes(division, 2);
}

inline MidiEvent Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter)
{
    return {delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerQuarter >> 16),
                    static_cast<std::uint8_t>(microsPerQuarter >> 8), static_cast<std::uint8_t>(microsPerQuarter)}};
}

// A format 0 file at division 96 and 120 beats a minute: one note of key (69 = 440 Hz) on
// program 0 (General MIDI piano is too rich for a frequency check; 80 is a square lead) from
// tick 0 to endTick, and the end there.
inline std::string OneNoteMidi(std::uint32_t endTick, int key = 69, int program = 80)
{
    const std::vector<MidiEvent> events = {
        Tempo(0, 500000),
        {0, {0xC0, static_cast<std::uint8_t>(program)}},
        {0, {0x90, static_cast<std::uint8_t>(key), 100}},
        {endTick, {0x80, static_cast<std::uint8_t>(key), 0}},
    };
    return MidiHeader(0, 1, 96) + MidiTrack(events, 0);
}
