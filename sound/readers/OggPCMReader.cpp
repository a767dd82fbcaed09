/*
 * Reads an Ogg Vorbis file whole into m_File and decodes it through the chain, which reads that
 * memory image. Open builds a 16-bit PCM format from the first link's channels and rate. Reads go
 * through the base class's looping read, which calls Fill for decoded bytes and SeekFrame to move.
 * m_Delivered counts the bytes handed out and is set again on each seek. Any failure in Open calls
 * Reset, so a failed reader reports itself closed.
 */
#include "sound/readers/OggPCMReader.h"

#include <algorithm>
#include <cstring>

void COggPCMReader::Reset()
{
    // The chain is closed before the file, whose memory it reads.
    m_Chain.Close();
    m_Format = {};
    m_Loop = false;
    m_File.Close();
    m_LoopStart = m_LoopEnd = 0;
    m_Delivered = 0;
}

bool COggPCMReader::Open(const char* name)
{
    Reset();
    // A sound file can be of any size: its read stops when the play or the stream ends.
    m_File.SetEndAnswering(true);
    if (m_File.Read(name ? name : "") != 0 || !m_Chain.Open(m_File.GetMemory(), m_File.GetSize())) {
        Reset();
        return false;
    }
    // A stream without channels or without a rate cannot give a format, so it is refused.
    if (m_Chain.Channels() < 1 || m_Chain.Rate() <= 0) {
        Reset();
        return false;
    }
    m_Format = MakePcm16Format(static_cast<std::uint16_t>(m_Chain.Channels()), static_cast<std::uint32_t>(m_Chain.Rate()));
    m_Delivered = 0;
    return true;
}

std::uint32_t COggPCMReader::Fill(std::uint8_t* dest, std::uint32_t count)
{
    std::uint32_t filled = 0;
    while (filled < count) {
        // Each call is capped at 2^30 bytes so the count fits the chain's int.
        const int ask = static_cast<int>(std::min<std::uint32_t>(count - filled, 1u << 30));
        const long got = m_Chain.Read(reinterpret_cast<char*>(dest + filled), ask);
        if (got <= 0)
            break;  // end of the stream, or an error: what came before is kept
        filled += static_cast<std::uint32_t>(got);
    }
    return filled;
}

void COggPCMReader::SeekFrame(std::uint32_t frame)
{
    m_Chain.PcmSeek(frame);
}

std::uint32_t COggPCMReader::Read(void* buffer, std::uint32_t count)
{
    if (!buffer || count == 0 || !IsOpen())
        return 0;
    return ReadLooped(buffer, count, m_Format.nBlockAlign);
}

int COggPCMReader::GetLength()
{
    // Seconds to ms, truncated: 2.5 s gives 2500.
    return IsOpen() ? static_cast<int>(m_Chain.TimeTotal() * 1000) : 0;
}

int COggPCMReader::GetCurrentPos()
{
    return IsOpen() ? static_cast<int>(m_Chain.TimeTell() * 1000) : 0;
}

bool COggPCMReader::SetCurrentPos(std::uint32_t bytes)
{
    if (!IsOpen())
        return false;
    // The frame holding the byte, exactly (a time in seconds would round).
    const std::uint32_t frame = bytes / m_Format.nBlockAlign;
    if (!m_Chain.PcmSeek(frame))
        return false;
    // Delivered bytes fall to the frame's start: 10003 bytes in 4-byte frames give frame 2500 and
    // 10000 delivered.
    m_Delivered = static_cast<std::int64_t>(frame) * m_Format.nBlockAlign;
    return true;
}

const WAVEFORMATEX* COggPCMReader::GetFormat()
{
    return IsOpen() ? &m_Format : nullptr;
}

std::uint32_t COggPCMReader::GetPCMLength()
{
    if (!IsOpen())
        return 0;
    const std::int64_t frames = m_Chain.PcmTotal();
    // Frames times the frame size; a chain with no frames reports 0.
    return frames > 0 ? AlignToFrames(static_cast<std::uint64_t>(frames) * m_Format.nBlockAlign, &m_Format) : 0;
}

std::uint32_t COggPCMReader::SecondsToBytes(std::uint32_t seconds)
{
    return IsOpen() ? AlignToFrames(static_cast<std::uint64_t>(seconds) * m_Format.nAvgBytesPerSec, &m_Format) : 0;
}

std::uint32_t COggPCMReader::MillisecondsToBytes(std::uint32_t ms)
{
    // 250 ms at 176400 bytes a second gives 44100 bytes.
    return AlignToFrames(static_cast<std::uint64_t>(m_Format.nAvgBytesPerSec * (ms * 0.001)), &m_Format);
}

std::uint32_t COggPCMReader::BytesToMilliseconds(std::uint32_t bytes)
{
    return FormatBytesToMilliseconds(bytes, &m_Format);
}
