/*
 * Wraps a MediaAudioReader stream opened from a full disk path behind the CPCMReader calls. Read
 * pulls bytes from the stream and, when looping, wraps to frame 0 once per call. The time and size
 * conversions use the stream's format record, and every call gives 0, -1 or false while no stream
 * is open.
 */
#include "sound/readers/PCMDirectShowReader.h"

#include "foundation/paths/FilePaths.h"

bool CPCMDirectShowReader::Open(const char* name)
{
    // Dropped first so that a failed Open leaves no stream from an earlier file behind.
    m_Stream.reset();
    const std::string text = name ? name : "";
    // A null name is turned into an empty one, so both fail before anything is opened.
    if (text.empty())
        return false;
    m_Stream = MediaAudioReader::Open(MakeFullPath(text));
    return m_Stream != nullptr;
}

std::uint32_t CPCMDirectShowReader::Read(void* buffer, std::uint32_t count)
{
    if (!m_Stream || !buffer)
        return 0;
    std::uint32_t got = m_Stream->Read(buffer, count);
    // At the end a looping stream starts over (once a call: a stream that is at its end
    // again right away gives nothing more).
    if (m_Loop && got < AlignToFrames(count, GetFormat()) && m_Stream->SeekFrame(0))
        got += m_Stream->Read(static_cast<std::uint8_t*>(buffer) + got, count - got);
    return got;
}

int CPCMDirectShowReader::GetLength()
{
    if (!m_Stream)
        return 0;
    // For example, 88200 frames at 44100 frames a second give 2000 ms.
    return static_cast<int>(m_Stream->LengthFrames() * 1000 / m_Stream->Format().nSamplesPerSec);
}

int CPCMDirectShowReader::GetCurrentPos()
{
    if (!m_Stream)
        return -1;
    return static_cast<int>(m_Stream->PositionFrames() * 1000 / m_Stream->Format().nSamplesPerSec);
}

bool CPCMDirectShowReader::SetCurrentPos(std::uint32_t bytes)
{
    // Bytes become a frame by rounding down: 1002 bytes with a block align of 4 seek to frame 250.
    return m_Stream && m_Stream->SeekFrame(bytes / m_Stream->Format().nBlockAlign);
}

bool CPCMDirectShowReader::SetLoop(bool loop)
{
    const bool old = m_Loop;
    m_Loop = loop;
    return old;
}

std::uint32_t CPCMDirectShowReader::GetPCMLength()
{
    return m_Stream ? AlignToFrames(m_Stream->LengthFrames() * m_Stream->Format().nBlockAlign, GetFormat()) : 0;
}

std::uint32_t CPCMDirectShowReader::SecondsToBytes(std::uint32_t seconds)
{
    return m_Stream ? AlignToFrames(static_cast<std::uint64_t>(m_Stream->Format().nAvgBytesPerSec) * seconds, GetFormat()) : 0;
}

std::uint32_t CPCMDirectShowReader::MillisecondsToBytes(std::uint32_t ms)
{
    // The milliseconds are cut to whole seconds first: 1500 ms gives one second's nAvgBytesPerSec
    // bytes, and 999 ms gives 0.
    return m_Stream ? AlignToFrames(static_cast<std::uint64_t>(ms / 1000) * m_Stream->Format().nAvgBytesPerSec, GetFormat()) : 0;
}

std::uint32_t CPCMDirectShowReader::BytesToMilliseconds(std::uint32_t bytes)
{
    return FormatBytesToMilliseconds(bytes, GetFormat());
}
