#include "sound/readers/OggPCMReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

COggPCMReader* Self(void* source)
{
    return static_cast<COggPCMReader*>(source);
}

std::size_t ReadCallback(void* dest, std::size_t size, std::size_t count, void* source)
{
    return source ? Self(source)->CallbackRead(dest, size, count) : 0;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    return source ? Self(source)->CallbackSeek(offset, whence) : -1;
}

int CloseCallback(void* source)
{
    return source ? Self(source)->CallbackClose() : -1;
}

long TellCallback(void* source)
{
    return source ? Self(source)->CallbackTell() : -1;
}

}  // namespace

COggPCMReader::COggPCMReader() : CLoopingPCMReader(false), m_Vorbis(std::make_unique<OggVorbis_File>()) {}

COggPCMReader::~COggPCMReader()
{
    if (m_Open)
        ov_clear(m_Vorbis.get());
    m_File.Close();
}

void COggPCMReader::Reset()
{
    if (m_Open)
        ov_clear(m_Vorbis.get());
    m_Open = false;
    m_Format = {};
    m_Loop = false;
    m_File.Close();
    m_ReadPos = 0;
    m_LoopStart = m_LoopEnd = 0;
    m_Delivered = 0;
}

bool COggPCMReader::Open(const char* name)
{
    Reset();
    // A sound file can be of any size: its read stops when the play or the stream ends.
    m_File.SetEndAnswering(true);
    if (m_File.Read(name ? name : "") != 0) {
        Reset();
        return false;
    }
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
    if (ov_open_callbacks(this, m_Vorbis.get(), nullptr, 0, callbacks) != 0) {
        Reset();
        return false;
    }
    m_Open = true;
    if (ov_seekable(m_Vorbis.get()) == 0) {
        Reset();
        return false;
    }
    const vorbis_info* info = ov_info(m_Vorbis.get(), -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        Reset();
        return false;
    }
    m_Format = MakePcm16Format(static_cast<std::uint16_t>(info->channels), static_cast<std::uint32_t>(info->rate));
    m_Delivered = 0;
    return true;
}

std::size_t COggPCMReader::CallbackRead(void* dest, std::size_t size, std::size_t count)
{
    const std::size_t imageSize = m_File.GetSize();
    if (size == 0 || !m_File.GetMemory())
        return 0;
    std::size_t n = size * count;
    const std::size_t left = m_ReadPos < imageSize ? imageSize - m_ReadPos : 0;
    if (n > left)
        n = left;
    std::memcpy(dest, m_File.GetMemory() + m_ReadPos, n);
    m_ReadPos += static_cast<std::uint32_t>(n);
    return n / size;
}

int COggPCMReader::CallbackSeek(std::int64_t offset, int whence)
{
    switch (whence) {
    case SEEK_SET:
        m_ReadPos = static_cast<std::uint32_t>(offset);
        return 0;
    case SEEK_CUR:
        m_ReadPos = static_cast<std::uint32_t>(m_ReadPos + offset);
        return 0;
    case SEEK_END:
        m_ReadPos = static_cast<std::uint32_t>(m_File.GetSize() + offset);
        return 0;
    default:
        return -1;
    }
}

int COggPCMReader::CallbackClose()
{
    return m_File.Close() == 0 ? 0 : -1;
}

std::uint32_t COggPCMReader::Fill(std::uint8_t* dest, std::uint32_t count)
{
    std::uint32_t filled = 0;
    while (filled < count) {
        const int ask = static_cast<int>(std::min<std::uint32_t>(count - filled, 1u << 30));
        const long got = ov_read(m_Vorbis.get(), reinterpret_cast<char*>(dest + filled), ask, 0, 2, 1, &m_BitStream);
        if (got <= 0)
            break;  // end of the stream, or an error: what came before is kept
        filled += static_cast<std::uint32_t>(got);
    }
    return filled;
}

void COggPCMReader::SeekFrame(std::uint32_t frame)
{
    ov_pcm_seek(m_Vorbis.get(), frame);
}

std::uint32_t COggPCMReader::Read(void* buffer, std::uint32_t count)
{
    if (!buffer || count == 0 || !IsOpen())
        return 0;
    return ReadLooped(buffer, count, m_Format.nBlockAlign);
}

int COggPCMReader::GetLength()
{
    return IsOpen() ? static_cast<int>(ov_time_total(m_Vorbis.get(), -1) * 1000) : 0;
}

int COggPCMReader::GetCurrentPos()
{
    return IsOpen() ? static_cast<int>(ov_time_tell(m_Vorbis.get()) * 1000) : 0;
}

bool COggPCMReader::SetCurrentPos(std::uint32_t bytes)
{
    if (!IsOpen())
        return false;
    // The frame holding the byte, exactly (a time in seconds would round).
    const std::uint32_t frame = bytes / m_Format.nBlockAlign;
    if (ov_pcm_seek(m_Vorbis.get(), frame) != 0)
        return false;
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
    const ogg_int64_t frames = ov_pcm_total(m_Vorbis.get(), -1);
    return frames > 0 ? AlignToFrames(static_cast<std::uint64_t>(frames) * m_Format.nBlockAlign, &m_Format) : 0;
}

std::uint32_t COggPCMReader::SecondsToBytes(std::uint32_t seconds)
{
    return IsOpen() ? AlignToFrames(static_cast<std::uint64_t>(seconds) * m_Format.nAvgBytesPerSec, &m_Format) : 0;
}

std::uint32_t COggPCMReader::MillisecondsToBytes(std::uint32_t ms)
{
    return AlignToFrames(static_cast<std::uint64_t>(m_Format.nAvgBytesPerSec * (ms * 0.001)), &m_Format);
}

std::uint32_t COggPCMReader::BytesToMilliseconds(std::uint32_t bytes)
{
    return FormatBytesToMilliseconds(bytes, &m_Format);
}
