/*
 * Queues decoded frames as interleaved 16-bit PCM in one byte vector. Push converts through a
 * resampler that is rebuilt only when the input changes, Pop and Drop advance a read offset, and
 * Compact removes the consumed front before the next Push grows the vector.
 */
#include "platform/codec/S16FrameSink.h"

#include <algorithm>
#include <cstring>

#include "platform/codec/LibavApi.h"

S16FrameSink::S16FrameSink(int channels, int rate) : m_Channels(channels), m_Rate(rate) {}

S16FrameSink::~S16FrameSink()
{
    Libav().swr_free(&m_Swr);
}

bool S16FrameSink::Prepare(const AVFrame* frame)
{
    const int channels = frame->ch_layout.nb_channels;
    // The same sample format, rate and channel count reuse the resampler and whatever it still
    // buffers.
    if (m_Swr && frame->format == m_InFormat && frame->sample_rate == m_InRate && channels == m_InChannels)
        return true;
    Libav().swr_free(&m_Swr);
    AVChannelLayout in {};
    // An unspecified or invalid layout is replaced by the default layout for its channel count.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || Libav().av_channel_layout_check(&frame->ch_layout) == 0)
        Libav().av_channel_layout_default(&in, channels);
    else if (Libav().av_channel_layout_copy(&in, &frame->ch_layout) < 0)
        return false;
    AVChannelLayout out {};
    Libav().av_channel_layout_default(&out, m_Channels);
    const int made = Libav().swr_alloc_set_opts2(&m_Swr, &out, AV_SAMPLE_FMT_S16, m_Rate, &in,
                                         static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    // Both layouts are released whether or not the resampler was made.
    Libav().av_channel_layout_uninit(&in);
    Libav().av_channel_layout_uninit(&out);
    if (made < 0 || Libav().swr_init(m_Swr) < 0) {
        Libav().swr_free(&m_Swr);
        return false;
    }
    m_InFormat = frame->format;
    m_InRate = frame->sample_rate;
    m_InChannels = channels;
    return true;
}

bool S16FrameSink::Push(const AVFrame* frame)
{
    // An empty or malformed frame is skipped as a success, not an error.
    if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0)
        return true;
    if (!Prepare(frame))
        return false;
    Compact();
    // The vector grows by this room, then is cut back to what swr_convert really made; a negative
    // count leaves it as it was.
    const int room = Libav().swr_get_out_samples(m_Swr, frame->nb_samples);
    if (room < 0)
        return false;
    const std::size_t start = m_Bytes.size();
    m_Bytes.resize(start + static_cast<std::size_t>(room) * BlockAlign());
    std::uint8_t* out = m_Bytes.data() + start;
    const int made = Libav().swr_convert(m_Swr, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    m_Bytes.resize(start + static_cast<std::size_t>(std::max(made, 0)) * BlockAlign());
    return made >= 0;
}

void S16FrameSink::Drain()
{
    if (!m_Swr)
        return;
    // Flushing passes no input, so the resampler hands out only what it held back.
    const int room = Libav().swr_get_out_samples(m_Swr, 0);
    if (room <= 0)
        return;
    const std::size_t start = m_Bytes.size();
    m_Bytes.resize(start + static_cast<std::size_t>(room) * BlockAlign());
    std::uint8_t* out = m_Bytes.data() + start;
    const int made = Libav().swr_convert(m_Swr, &out, room, nullptr, 0);
    m_Bytes.resize(start + static_cast<std::size_t>(std::max(made, 0)) * BlockAlign());
}

std::uint32_t S16FrameSink::Pop(void* dest, std::uint32_t count)
{
    // Only whole frames leave: with stereo (4-byte blocks) a count of 7 takes 4 bytes.
    const std::size_t whole = count / BlockAlign() * BlockAlign();
    const std::size_t n = std::min(whole, m_Bytes.size() - m_ReadOffset);
    if (n == 0)
        return 0;
    std::memcpy(dest, m_Bytes.data() + m_ReadOffset, n);
    m_ReadOffset += n;
    return static_cast<std::uint32_t>(n);
}

void S16FrameSink::Drop(std::uint64_t frames)
{
    // Drop is clamped to what is queued, so the offset never passes the end.
    m_ReadOffset += static_cast<std::size_t>(std::min(frames, QueuedFrames())) * BlockAlign();
}

void S16FrameSink::Clear()
{
    m_Bytes.clear();
    m_ReadOffset = 0;
    Libav().swr_free(&m_Swr);
    // With the resampler freed, the next Push builds a new one.
    m_InFormat = -1;
}

void S16FrameSink::Compact()
{
    if (m_ReadOffset == 0)
        return;
    m_Bytes.erase(m_Bytes.begin(), m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_ReadOffset));
    m_ReadOffset = 0;
}
