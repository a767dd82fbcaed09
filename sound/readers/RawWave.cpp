/*
 * Serves PCM WAVE data through the looping walk. Open takes a sound file source and keeps it only
 * when its record is PCM. Fill and SeekFrame keep m_SourcePos in step with the source, and Read
 * hands the walk the block align. m_Format points into the source's own record, so it is valid
 * only while m_Source holds that source.
 */
#include "sound/readers/RawWave.h"

#include <algorithm>

#include "foundation/log/ErrorLog.h"

bool CrvRawWave::Open(const char* name)
{
    m_Source = OpenSoundFileSource(name ? name : "");
    if (!m_Source)
        return false;
    const WAVEFORMATEX* format = m_Source->GetFormat();
    if (!format) {
        g_ErrorLog.Write("CrvRawWave:getWaveFotmat失敗");
        m_Source.reset();
        return false;
    }
    // PCM only, and with the sizes every time and length computation divides by.
    if (format->wFormatTag != kWaveFormatPcm || format->nBlockAlign == 0 || format->nAvgBytesPerSec == 0) {
        // A non-PCM record returns false with no log line, so the factory goes on to its next
        // reader kind.
        m_Source.reset();
        return false;
    }
    m_Format = format;
    // A reopened reader starts at the first data byte with no loop range.
    m_SourcePos = 0;
    m_Delivered = 0;
    m_LoopStart = m_LoopEnd = 0;
    return true;
}

std::uint32_t CrvRawWave::Fill(std::uint8_t* dest, std::uint32_t count)
{
    // Never past the last whole frame of the data.
    const std::int64_t left = static_cast<std::int64_t>(GetPCMLength()) - m_SourcePos;
    if (left <= 0)
        return 0;
    // For example, 1003 data bytes with block align 4 stop at 1000, so a trailing partial frame is
    // never handed out.
    const std::uint32_t got = m_Source->Read(dest, static_cast<std::uint32_t>(std::min<std::int64_t>(count, left)));
    m_SourcePos += got;
    return got;
}

void CrvRawWave::SeekFrame(std::uint32_t frame)
{
    // Seek moves relative to the current position, so rewinding first makes the move count from
    // the first data byte.
    m_Source->Rewind();
    m_Source->Seek(static_cast<std::int64_t>(frame) * m_Format->nBlockAlign);
    // Clamped to the data size, just as the source's Seek clamps its own position.
    m_SourcePos = std::min<std::int64_t>(static_cast<std::int64_t>(frame) * m_Format->nBlockAlign, m_Source->GetSize());
}

std::uint32_t CrvRawWave::Read(void* buffer, std::uint32_t count)
{
    if (!buffer || count == 0 || !m_Source)
        return 0;
    return ReadLooped(buffer, count, m_Format->nBlockAlign);
}

int CrvRawWave::GetLength()
{
    // For example, 441000 bytes at 176400 bytes a second give 2500 ms.
    return m_Source ? static_cast<int>(static_cast<std::uint64_t>(GetPCMLength()) * 1000 / m_Format->nAvgBytesPerSec) : 0;
}

int CrvRawWave::GetCurrentPos()
{
    if (!m_Source)
        return 0;
    // Taken from the source's position rather than from m_Delivered.
    const std::int64_t position = m_Source->GetPosition();
    return position < 0 ? 0 : static_cast<int>(position * 1000 / m_Format->nAvgBytesPerSec);
}

bool CrvRawWave::SetCurrentPos(std::uint32_t bytes)
{
    if (!m_Source)
        return false;
    SeekFrame(bytes / m_Format->nBlockAlign);
    // m_Delivered follows the seek so that loop-range checks count from the new place. For
    // example, 1002 bytes with block align 4 seek to frame 250 and set m_Delivered to 1000.
    m_Delivered = AlignToFrames(bytes, m_Format);
    return true;
}

std::uint32_t CrvRawWave::GetPCMLength()
{
    return m_Source ? AlignToFrames(m_Source->GetSize(), m_Format) : 0;
}

std::uint32_t CrvRawWave::SecondsToBytes(std::uint32_t seconds)
{
    // Built from the sample rate times the block align rather than nAvgBytesPerSec, in 64 bits.
    // For example, 2 seconds at 44100 Hz with block align 4 give 352800.
    return m_Format ? AlignToFrames(static_cast<std::uint64_t>(m_Format->nSamplesPerSec) * m_Format->nBlockAlign * seconds, m_Format) : 0;
}

std::uint32_t CrvRawWave::MillisecondsToBytes(std::uint32_t ms)
{
    // Whole seconds, so the position falls on a frame.
    return m_Format ? AlignToFrames(static_cast<std::uint64_t>(ms / 1000) * m_Format->nAvgBytesPerSec, m_Format) : 0;
}

std::uint32_t CrvRawWave::BytesToMilliseconds(std::uint32_t bytes)
{
    return FormatBytesToMilliseconds(bytes, m_Format);
}
