/*
 * Builds a tempo map from the bytes of a Standard MIDI file and converts between ticks and
 * milliseconds with it. Read checks the header and walks every "MTrk" chunk with TrackReader,
 * which collects tempo meta events and the tick of each track's last event. Read then sorts the
 * changes and makes sure one sits at tick 0. Conversions work in microseconds times division:
 * ScaledMicros sums each tempo segment's ticks times its microseconds per quarter, and MsToTick
 * finds the segment that holds a target in the same units.
 */
#include "sound/midi/MidiTempoMap.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::uint32_t kDefaultMicrosPerQuarter = 500000;   // 120 beats a minute
// Ticks are kept below this, so every product below fits in 64 bits.
constexpr std::uint64_t kMaxTick = INT32_MAX;

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Reads the events of one track; keeps its tempo changes and returns its last event's tick.
class TrackReader {
public:
    explicit TrackReader(std::span<const std::uint8_t> track) : m_Track(track) {}

    template <typename OnTempo>
    std::uint32_t Walk(OnTempo onTempo)
    {
        std::uint64_t tick = 0;
        std::uint32_t last = 0;
        std::uint8_t running = 0;
        while (m_At < m_Track.size()) {
            std::uint32_t delta = 0;
            if (!VariableLength(delta) || m_At >= m_Track.size())
                break;
            // With ticks at most INT32_MAX and a tempo of at most 0xFFFFFF microseconds, a
            // segment's product stays below 2^55.
            tick = std::min<std::uint64_t>(tick + delta, kMaxTick);
            std::uint8_t status = m_Track[m_At];
            // A data byte here is running status: it reuses the previous channel status and is
            // left in place as the event's first data byte.
            if (status & 0x80)
                ++m_At;
            else if (running != 0)
                status = running;
            else
                break;   // data bytes without a status

            if (status == 0xFF) {
                if (m_At >= m_Track.size())
                    break;
                const std::uint8_t type = m_Track[m_At++];
                std::uint32_t length = 0;
                if (!VariableLength(length) || length > m_Track.size() - m_At)
                    break;
                // A zero tempo is dropped, since MsToTick divides by microsPerQuarter.
                if (type == 0x51 && length >= 3) {
                    const std::uint32_t micros = BigEndian(m_Track, m_At, 3);
                    if (micros > 0)
                        onTempo(static_cast<std::uint32_t>(tick), micros);
                }
                m_At += length;
                // Meta and system exclusive events cancel running status, so a data byte without a
                // status after them ends the walk.
                running = 0;
                last = static_cast<std::uint32_t>(tick);
                if (type == 0x2F)
                    break;   // end of track
            } else if (status == 0xF0 || status == 0xF7) {
                std::uint32_t length = 0;
                if (!VariableLength(length) || length > m_Track.size() - m_At)
                    break;
                m_At += length;
                running = 0;
                last = static_cast<std::uint32_t>(tick);
            } else if (status < 0xF0) {
                // Status 0xC0 to 0xDF has one data byte; 0x80 to 0xBF and 0xE0 to 0xEF have two.
                // Example: 0xC3 skips 1 byte, 0x90 skips 2.
                const std::size_t data = (status & 0xE0) == 0xC0 ? 1 : 2;   // program change, channel pressure
                if (data > m_Track.size() - m_At)
                    break;
                m_At += data;
                running = status;
                last = static_cast<std::uint32_t>(tick);
            } else {
                break;   // system messages have no place in a file
            }
        }
        return last;
    }

private:
    // At most four bytes; false when the track ends inside.
    bool VariableLength(std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_At >= m_Track.size())
                return false;
            const std::uint8_t byte = m_Track[m_At++];
            // Seven bits per byte, with the high bit meaning another byte follows: 0x81 0x00 gives
            // 128.
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }

    std::span<const std::uint8_t> m_Track;
    std::size_t m_At = 0;
};

}  // namespace

bool CMidiTempoMap::Read(std::span<const std::uint8_t> file)
{
    *this = CMidiTempoMap();
    if (file.size() < 14 || std::memcmp(file.data(), "MThd", 4) != 0)
        return false;
    const std::uint32_t headerLength = BigEndian(file, 4, 4);
    const std::uint32_t division = BigEndian(file, 12, 2);
    // Bit 15 set means SMPTE frame timing; a zero division would divide by zero in TickToMs.
    if (headerLength < 6 || division == 0 || (division & 0x8000))
        return false;

    std::vector<TempoChange> tempo;
    std::uint32_t endTick = 0;
    int tracks = 0;
    std::uint64_t at = 8 + static_cast<std::uint64_t>(headerLength);
    while (at + 8 <= file.size()) {
        const std::size_t body = static_cast<std::size_t>(at) + 8;
        const std::uint32_t length = BigEndian(file, static_cast<std::size_t>(at) + 4, 4);
        // A chunk longer than what is left of the file is read up to the file's end.
        const std::size_t available = std::min<std::size_t>(length, file.size() - body);
        if (std::memcmp(file.data() + at, "MTrk", 4) == 0) {
            ++tracks;
            TrackReader reader(file.subspan(body, available));
            const std::uint32_t last = reader.Walk([&](std::uint32_t tick, std::uint32_t micros) {
                tempo.push_back({tick, micros});
            });
            // Tracks run side by side, so the end is the latest last event of any track.
            endTick = std::max(endTick, last);
        }
        at = body + static_cast<std::uint64_t>(length);
    }
    if (tracks == 0)
        return false;

    // Stable sorting keeps changes at the same tick in the order they were found; ScaledMicros
    // gives the earlier ones zero ticks, so the last one found wins.
    std::stable_sort(tempo.begin(), tempo.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    if (tempo.empty() || tempo.front().tick != 0)
        tempo.insert(tempo.begin(), {0, kDefaultMicrosPerQuarter});
    // Only a successful read sets these; a failed one leaves the default map, whose zero division
    // makes TickToMs and MsToTick return 0.
    m_Division = division;
    m_EndTick = endTick;
    m_Tempo = std::move(tempo);
    return true;
}

std::uint64_t CMidiTempoMap::ScaledMicros(std::uint32_t tick) const
{
    std::uint64_t total = 0;
    // Example: division 480, tempo 500000 at tick 0 and 250000 at tick 960; tick 1440 gives 960 x
    // 500000 + 480 x 250000 = 600,000,000, which TickToMs divides by 480,000 to get 1250 ms.
    for (std::size_t i = 0; i < m_Tempo.size() && m_Tempo[i].tick < tick; ++i) {
        const std::uint32_t next = i + 1 < m_Tempo.size() ? std::min(m_Tempo[i + 1].tick, tick) : tick;
        total += static_cast<std::uint64_t>(next - m_Tempo[i].tick) * m_Tempo[i].microsPerQuarter;
    }
    return total;
}

int CMidiTempoMap::TickToMs(std::uint32_t tick) const
{
    if (m_Division == 0)
        return 0;
    const std::uint64_t ms = ScaledMicros(tick) / (static_cast<std::uint64_t>(m_Division) * 1000);
    return static_cast<int>(std::min<std::uint64_t>(ms, INT_MAX));
}

std::uint32_t CMidiTempoMap::MsToTick(int ms) const
{
    if (m_Division == 0 || ms <= 0)
        return 0;
    const std::uint64_t target = static_cast<std::uint64_t>(ms) * 1000 * m_Division;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < m_Tempo.size(); ++i) {
        const TempoChange& change = m_Tempo[i];
        const bool last = i + 1 == m_Tempo.size();
        const std::uint64_t span = last ? UINT64_MAX : static_cast<std::uint64_t>(m_Tempo[i + 1].tick - change.tick) * change.microsPerQuarter;
        if (last || target < total + span) {
            // Reversing that example: 1250 ms is a target of 600,000,000; the first segment spans
            // 480,000,000, and the remaining 120,000,000 / 250000 = 480 ticks past 960 gives 1440.
            const std::uint64_t tick = change.tick + (target - total) / change.microsPerQuarter;
            return static_cast<std::uint32_t>(std::min<std::uint64_t>(tick, m_EndTick));
        }
        total += span;
    }
    return m_EndTick;
}
