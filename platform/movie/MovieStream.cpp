#include "platform/movie/MovieStream.h"

#include <algorithm>
#include <string>

#include "platform/fs/HostPath.h"
#include "platform/movie/LibavLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr AVRational kMilliseconds{1, 1000};
// A frame's length when neither the stream nor the frame tells it (25 frames a second).
constexpr std::int64_t kDefaultFrameMs = 40;

}  // namespace

struct MovieStream::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTime = 0;  // stream time of the movie's start
    std::int64_t frameMs = kDefaultFrameMs;
    bool draining = false;  // the demuxer has ended; the decoder gives what it still holds
    bool ended = false;
    bool hasFrame = false;
    std::int64_t skipBefore = -1;  // after a seek: frames ending before this time are dropped
    std::int64_t timeMs = 0;
    std::int64_t nextTimeMs = 0;  // where a frame without a time stamp starts

    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // One decoded frame into `frame`; false at the end of the stream.
    bool Decode()
    {
        for (;;) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got == 0)
                return true;
            if (got != AVERROR(EAGAIN) || draining)
                return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);  // a packet the decoder refuses is skipped
            av_packet_unref(packet);
        }
    }

    void TakeTimes()
    {
        const std::int64_t stamp = frame->best_effort_timestamp;
        timeMs = stamp == AV_NOPTS_VALUE ? nextTimeMs : av_rescale_q(stamp - startTime, timeBase, kMilliseconds);
        std::int64_t length = frameMs;
        if (frame->pkt_duration > 0)
            length = std::max<std::int64_t>(1, av_rescale_q(frame->pkt_duration, timeBase, kMilliseconds));
        nextTimeMs = timeMs + length;
    }
};

std::unique_ptr<MovieStream> MovieStream::Open(std::string_view enginePath)
{
    QuietLibav();
    std::string host;
    if (enginePath.empty() || !EngineToHostPath(enginePath, host) || host.empty())
        return nullptr;
    auto s = std::make_unique<State>();
    // The name is a file, never a protocol; whatever it names stays on the file protocol.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&s->format, ("file:" + host).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_find_stream_info(s->format, nullptr) < 0)
        return nullptr;
    const AVCodec* decoder = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream < 0 || !decoder)
        return nullptr;
    const AVStream* st = s->format->streams[s->stream];
    s->codec = avcodec_alloc_context3(decoder);
    if (!s->codec || avcodec_parameters_to_context(s->codec, st->codecpar) < 0)
        return nullptr;
    s->codec->thread_count = 1;  // the frame loop decodes one frame at a time on its own thread
    if (avcodec_open2(s->codec, decoder, nullptr) < 0)
        return nullptr;
    if (s->codec->width <= 0 || s->codec->height <= 0)
        return nullptr;
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame)
        return nullptr;
    s->timeBase = st->time_base;
    s->startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        s->frameMs = std::max<std::int64_t>(1, av_rescale_q(1, av_inv_q(rate), kMilliseconds));
    return std::unique_ptr<MovieStream>(new MovieStream(std::move(s)));
}

MovieStream::MovieStream(std::unique_ptr<State> state) : m_State(std::move(state)) {}

MovieStream::~MovieStream() = default;

int MovieStream::Width() const { return m_State->codec->width; }

int MovieStream::Height() const { return m_State->codec->height; }

std::int64_t MovieStream::DurationMs() const
{
    const AVStream* st = m_State->format->streams[m_State->stream];
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        return av_rescale_q(st->duration, st->time_base, kMilliseconds);
    if (m_State->format->duration != AV_NOPTS_VALUE && m_State->format->duration > 0)
        return av_rescale_q(m_State->format->duration, AV_TIME_BASE_Q, kMilliseconds);
    return -1;
}

bool MovieStream::NextFrame()
{
    State& s = *m_State;
    if (s.ended)
        return false;
    for (;;) {
        av_frame_unref(s.frame);
        if (!s.Decode()) {
            s.ended = true;
            s.hasFrame = false;
            return false;
        }
        s.TakeTimes();
        if (s.skipBefore >= 0 && s.nextTimeMs <= s.skipBefore)
            continue;
        s.skipBefore = -1;
        s.hasFrame = true;
        return true;
    }
}

bool MovieStream::HasFrame() const { return m_State->hasFrame; }

std::int64_t MovieStream::FrameTimeMs() const { return m_State->timeMs; }

std::int64_t MovieStream::FrameDurationMs() const { return m_State->nextTimeMs - m_State->timeMs; }

bool MovieStream::DrawFrame(std::uint32_t* pixels, int pitch, int width, int height)
{
    State& s = *m_State;
    if (!s.hasFrame || !pixels || width <= 0 || height <= 0 || pitch < width)
        return false;
    s.scaler = sws_getCachedContext(s.scaler, s.frame->width, s.frame->height,
                                    static_cast<AVPixelFormat>(s.frame->format), width, height, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return false;
    // BGRA bytes in memory are the engine's 0xAARRGGBB words on this little-endian machine.
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels), nullptr, nullptr, nullptr};
    const int strides[4] = {pitch * 4, 0, 0, 0};
    return sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides) > 0;
}

bool MovieStream::SeekMs(std::int64_t ms)
{
    State& s = *m_State;
    if (ms < 0)
        ms = 0;
    const std::int64_t target = s.startTime + av_rescale_q(ms, kMilliseconds, s.timeBase);
    if (av_seek_frame(s.format, s.stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(s.codec);
    av_frame_unref(s.frame);
    s.draining = false;
    s.ended = false;
    s.hasFrame = false;
    s.nextTimeMs = ms;
    s.skipBefore = ms;
    return true;
}
