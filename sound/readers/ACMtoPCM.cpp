/*
 * Converts compressed WAVE or MP3 data to PCM through a file source and a codec converter. Open
 * refuses plain PCM, opens the converter, derives m_BlockSize as the output bytes of one source
 * block, and scans the whole data for the PCM length before rewinding. Read first hands out bytes
 * left in m_Block by an earlier small request. A request shorter than a block converts one whole
 * block into m_Block and keeps the rest pending, while a longer one is converted straight into the
 * caller's buffer by Produce. Seeking maps output bytes to source bytes and resets the converter.
 */
#include "sound/readers/ACMtoPCM.h"

#include <algorithm>
#include <cstring>

#include "foundation/log/ErrorLog.h"
#include "platform/runtime/ThreadEndCheck.h"

bool rvACMtoPCM::Open(const char* name)
{
    // A null name is opened as an empty one.
    m_Source = OpenSoundFileSource(name ? name : "");
    if (!m_Source)
        return false;
    m_SourceFormat = m_Source->GetFormat();
    if (!m_SourceFormat) {
        g_ErrorLog.Write("rvACMtoPCM:getWaveFotmat失敗");
        m_Source.reset();
        return false;
    }
    // Plain PCM needs no conversion and is refused here, leaving the reader closed.
    if (m_SourceFormat->wFormatTag == kWaveFormatPcm) {
        m_Source.reset();
        return false;
    }
    const auto* record = reinterpret_cast<const std::uint8_t*>(m_SourceFormat);
    const int opened = PcmConverter::Open(record, m_Source->GetFormatSize(), m_Converter);
    if (opened != PcmConverter::kOpened) {
        // kNoCodec and any other open failure get different messages, each with the source's
        // format tag.
        g_ErrorLog.Printf(opened == PcmConverter::kNoCodec ? "rvACMtoPCM::open acmFormatSuggest. No such ACM? %x"
                                                           : "rvACMtoPCM::open acmStreamOpen. No such ACM? %x",
                          m_SourceFormat->wFormatTag);
        m_Source.reset();
        return false;
    }
    m_Output = m_Converter->OutputFormat();
    // Output bytes of one source block, never less than one source byte. A 2048-byte source block
    // at 4000 bytes a second with 176400 output bytes a second gives 2048 × 176400 / 4000 =
    // 90316.8, which rounds up to 90317 and then to 90320, a whole number of 4-byte frames.
    const std::int64_t block = SourceToOutputBytes(std::max<std::uint16_t>(m_SourceFormat->nBlockAlign, 1));
    m_BlockSize = block > 0 ? static_cast<std::uint32_t>(block) : 0;
    if (m_BlockSize == 0)
        g_ErrorLog.Write("Minimun BUffer Unknowm.");
    // A failed scan drops the converter and the source, so GetFormat reports no format.
    if (!ScanLength()) {
        m_Converter.reset();
        m_Source.reset();
        return false;
    }
    return true;
}

bool rvACMtoPCM::ScanLength()
{
    std::vector<std::uint8_t> piece(kScanPiece);
    for (bool first = true;; first = false) {
        // The whole data is read (from a slow disk, perhaps) and decoded: an end asked meanwhile
        // stops the scan and the open.
        if (!first && IsThreadEndAsked()) {
            m_Converter->ScanFrames();  // drops the scan's decoding state
            return false;
        }
        // Pieces of kScanPiece bytes until the source gives nothing; the end check starts from the
        // second piece.
        const std::uint32_t got = m_Source->Read(piece.data(), static_cast<std::uint32_t>(piece.size()));
        if (got == 0)
            break;
        m_Converter->ScanFeed(piece.data(), got);
    }
    // Rewound so the first Read starts at the beginning of the data the scan consumed.
    m_Source->Rewind();
    m_PCMLength = AlignToFrames(m_Converter->ScanFrames() * m_Output.nBlockAlign, &m_Output);
    return true;
}

std::int64_t rvACMtoPCM::SourceToOutputBytes(std::uint64_t source) const
{
    if (!m_SourceFormat || m_SourceFormat->nAvgBytesPerSec == 0 || m_Output.nBlockAlign == 0)
        return -1;
    const std::uint64_t avg = m_SourceFormat->nAvgBytesPerSec;
    // Rounded up, then up to whole output frames, and capped at the largest frame multiple that
    // fits in 32 bits.
    const std::uint64_t bytes = (source * m_Output.nAvgBytesPerSec + avg - 1) / avg;
    const std::uint64_t align = m_Output.nBlockAlign;
    return static_cast<std::int64_t>(std::min<std::uint64_t>((bytes + align - 1) / align * align, 0xFFFFFFFFu / align * align));
}

std::int64_t rvACMtoPCM::OutputToSourceBytes(std::uint64_t output) const
{
    if (!m_SourceFormat || m_SourceFormat->nAvgBytesPerSec == 0 || m_Output.nAvgBytesPerSec == 0)
        return -1;
    // Rounded down, then down to whole source blocks: 90320 output bytes at the rates traced in
    // Open give 2048.
    const std::uint64_t bytes = output * m_SourceFormat->nAvgBytesPerSec / m_Output.nAvgBytesPerSec;
    const std::uint64_t align = std::max<std::uint16_t>(m_SourceFormat->nBlockAlign, 1);
    return static_cast<std::int64_t>(std::min<std::uint64_t>(bytes / align * align, 0xFFFFFFFFu / align * align));
}

std::uint32_t rvACMtoPCM::TakePending(std::uint8_t* dest, std::uint32_t count)
{
    const std::uint32_t n = std::min(count, m_Pending);
    if (n == 0)
        return 0;
    std::memcpy(dest, m_Block.data() + m_PendingOffset, n);
    m_Pending -= n;
    // With 1000 bytes pending at offset 0, a take of 600 leaves 400 at offset 600; the next take
    // of 600 gets 400 and the offset falls back to 0.
    m_PendingOffset = m_Pending == 0 ? 0 : m_PendingOffset + n;
    return n;
}

std::int64_t rvACMtoPCM::Produce(std::uint8_t* dest, std::uint32_t cap, bool fillAll)
{
    const std::uint32_t sourceBlock = std::max<std::uint16_t>(m_SourceFormat->nBlockAlign, 1);
    std::uint32_t done = 0;
    bool rewound = false;
    std::uint32_t doneAtRewind = 0;
    while (done < cap) {
        const std::int64_t asked = OutputToSourceBytes(cap - done);
        if (asked < 0) {
            g_ErrorLog.Printf("ACM::Read StreamSize Failed:%d (min:%d)", static_cast<int>(cap - done),
                              static_cast<int>(m_BlockSize));
            // A failed size query keeps what was already converted; -1 only when nothing was.
            return done > 0 ? done : -1;
        }
        // At least one source block, so a request smaller than a block still reads a whole one.
        const std::uint32_t want = std::max(static_cast<std::uint32_t>(asked), sourceBlock);
        if (m_SourceBytes.size() < want)
            m_SourceBytes.resize(want);
        const std::uint32_t got = m_Source->Read(m_SourceBytes.data(), want);
        done += m_Converter->Convert(m_SourceBytes.data(), got, dest + done, cap - done);
        if (got < want) {
            // The end of the data: a looping stream goes on from its start, unless a whole
            // pass gave nothing.
            if (!m_Loop || (rewound && done == doneAtRewind))
                break;
            m_Source->Rewind();
            rewound = true;
            // Output made before the rewind: if the pass after it adds nothing, the next end stops
            // the loop instead of rewinding again.
            doneAtRewind = done;
            continue;
        }
        // A small request is satisfied by the first output of any size.
        if (!fillAll && done > 0)
            break;
    }
    if (done == 0) {
        // Nothing converted: silence, so a converted stream never runs dry.
        std::memset(dest, m_Output.wBitsPerSample == 8 ? 0x80 : 0, cap);
        return cap;
    }
    return done;
}

std::uint32_t rvACMtoPCM::Read(void* buffer, std::uint32_t count)
{
    if (!buffer || !m_Source)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Only whole output frames are handed out.
    count = AlignToFrames(count, &m_Output);
    std::uint32_t done = TakePending(out, count);
    if (done == count)
        return done;
    const std::uint32_t missing = count - done;
    // A block size of 0 never passes this test, so every request then goes the direct way.
    if (missing < m_BlockSize) {
        // A small request: convert one block and keep what is not handed out.
        m_Block.resize(m_BlockSize);
        const std::int64_t made = Produce(m_Block.data(), m_BlockSize, false);
        // A failed conversion still returns the pending bytes already copied.
        if (made < 0)
            return done;
        m_Pending = static_cast<std::uint32_t>(made);
        m_PendingOffset = 0;
        return done + TakePending(out + done, missing);
    }
    // A large request is filled completely, converting straight into the caller's buffer.
    const std::int64_t made = Produce(out + done, missing, true);
    return made < 0 ? done : done + static_cast<std::uint32_t>(made);
}

int rvACMtoPCM::GetLength()
{
    // The PCM length found by the scan, in ms of the output format.
    return static_cast<int>(BytesToMilliseconds(m_PCMLength));
}

int rvACMtoPCM::GetCurrentPos()
{
    if (!m_Source || m_SourceFormat->nAvgBytesPerSec == 0)
        return 0;
    const std::int64_t position = m_Source->GetPosition();
    // Source position in ms by the source's rate: 8000 bytes at 4000 bytes a second give 2000 ms.
    return position < 0 ? 0 : static_cast<int>(position * 1000 / m_SourceFormat->nAvgBytesPerSec);
}

bool rvACMtoPCM::SetCurrentPos(std::uint32_t bytes)
{
    // Without a source there is nothing to move, and it still answers true.
    if (!m_Source)
        return true;
    // The byte count goes to whole output frames and then to whole source blocks; a failed mapping
    // (-1) seeks to 0.
    const std::int64_t source = OutputToSourceBytes(AlignToFrames(bytes, &m_Output));
    m_Source->Rewind();
    m_Source->Seek(std::max<std::int64_t>(source, 0));
    m_Converter->Reset();  // its buffered data belongs to the old place
    return true;
}

bool rvACMtoPCM::SetLoop(bool loop)
{
    const bool old = m_Loop;
    m_Loop = loop;
    // Returns the previous setting.
    return old;
}

std::uint32_t rvACMtoPCM::SecondsToBytes(std::uint32_t seconds)
{
    // Output bytes for the seconds go down to whole source blocks and back up to whole output
    // frames. 1 s of 44100 Hz 4-byte frames is 176400 bytes, 4000 source bytes, 2048 after the
    // block, and 90320 output bytes. A failed mapping gives 0.
    const std::int64_t source =
        OutputToSourceBytes(static_cast<std::uint64_t>(m_Output.nBlockAlign) * m_Output.nSamplesPerSec * seconds);
    const std::int64_t output = source < 0 ? -1 : SourceToOutputBytes(static_cast<std::uint64_t>(source));
    return output < 0 ? 0 : static_cast<std::uint32_t>(output);
}

std::uint32_t rvACMtoPCM::MillisecondsToBytes(std::uint32_t ms)
{
    return AlignToFrames(static_cast<std::uint64_t>(ms / 1000) * m_Output.nAvgBytesPerSec, &m_Output);
}

std::uint32_t rvACMtoPCM::BytesToMilliseconds(std::uint32_t bytes)
{
    return FormatBytesToMilliseconds(bytes, &m_Output);
}
