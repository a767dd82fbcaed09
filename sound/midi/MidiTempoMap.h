#pragma once
// The timing of a Standard MIDI file: its tick division, every tempo change of every track,
// and the tick of its last event. The sequencer counts ticks; this turns them into the
// milliseconds that lengths and positions are given in.
#include <cstdint>
#include <span>
#include <vector>

class CMidiTempoMap {
public:
    // False (the map empty) when the bytes are no Standard MIDI file the sequencer plays: no
    // "MThd" header, no track, or a division in SMPTE frames. A track cut short by the end of
    // the file or by a malformed event ends there.
    bool Read(std::span<const std::uint8_t> file);

    // The tick of the last event of the longest track.
    std::uint32_t GetEndTick() const { return m_EndTick; }
    // Milliseconds from the start to the last event.
    int GetLength() const { return TickToMs(m_EndTick); }
    int TickToMs(std::uint32_t tick) const;
    // The tick that ms (clamped to 0 and the length) falls on.
    std::uint32_t MsToTick(int ms) const;

private:
    struct TempoChange {
        std::uint32_t tick;
        std::uint32_t microsPerQuarter;
    };
    // Microseconds x division from the start to tick (exact).
    std::uint64_t ScaledMicros(std::uint32_t tick) const;

    std::uint32_t m_Division = 0;   // ticks per quarter note; 0 when nothing is read
    std::uint32_t m_EndTick = 0;
    std::vector<TempoChange> m_Tempo;   // by tick; the first at tick 0
};
