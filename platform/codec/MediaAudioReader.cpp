#include "platform/codec/MediaAudioReader.h"

#include <algorithm>
#include <string>

#include "platform/codec/LibavQuiet.h"
#include "platform/codec/S16FrameSink.h"
#include "platform/fs/HostPath.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct MediaAudioReader::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    AVRational timeBase {1, 1};
    std::int64_t startTime = 0;   // stream time of frame 0
    WAVEFORMATEX output {};
    std::uint64_t length = 0;     // frames
    std::uint64_t position = 0;   // frames handed out
    std::uint64_t alignTo = 0;    // after a seek: the frame the first decoded frame is cut to
    std::uint64_t alignCursor = 0; // where the next decoded frame starts when it has no time
    bool aligning = false;
    bool draining = false;        // the demuxer has ended; the decoder is being flushed
    bool ended = false;
    std::unique_ptr<S16FrameSink> sink;

    ~State()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    std::uint64_t ToFrames(std::int64_t streamTime) const
    {
        const std::int64_t t = streamTime - startTime;
        if (t <= 0)
            return 0;
        return static_cast<std::uint64_t>(av_rescale_q(t, timeBase, AVRational {1, static_cast<int>(output.nSamplesPerSec)}));
    }

    // Receives every frame the decoder has ready into the sink.
    bool Receive()
    {
        for (;;) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got == AVERROR(EAGAIN))
                return true;
            if (got == AVERROR_EOF) {
                sink->Drain();
                ended = true;
                return true;
            }
            if (got < 0)
                return false;
            const std::uint64_t queuedBefore = sink->QueuedFrames();
            const bool pushed = sink->Push(frame);
            if (pushed && aligning)
                CutBeforeTarget(sink->QueuedFrames() - queuedBefore);
            av_frame_unref(frame);
            if (!pushed)
                return false;
        }
    }

    // While aligning after a seek: drops the part of the frame just queued (added frames)
    // that lies before the target. The queue holds nothing else while aligning.
    void CutBeforeTarget(std::uint64_t added)
    {
        const std::uint64_t at = frame->best_effort_timestamp != AV_NOPTS_VALUE
                                     ? ToFrames(frame->best_effort_timestamp) : alignCursor;
        if (at + added <= alignTo) {
            sink->Drop(added);
        } else {
            if (at < alignTo)
                sink->Drop(alignTo - at);
            aligning = false;
        }
        alignCursor = at + added;
    }

    // Decodes until the sink holds something or the stream has ended.
    void DecodeMore()
    {
        while (sink->QueuedFrames() == 0 && !ended) {
            if (draining) {
                if (!Receive())
                    ended = true;
                continue;
            }
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            avcodec_send_packet(codec, packet);  // a packet the decoder refuses is skipped
            av_packet_unref(packet);
            if (!Receive())
                ended = true;
        }
    }

    // Counts the stream's frames from its packets' durations.
    std::uint64_t ScanLength()
    {
        std::int64_t total = 0;
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && packet->duration > 0)
                total += packet->duration;
            av_packet_unref(packet);
        }
        return static_cast<std::uint64_t>(
            av_rescale_q(total, timeBase, AVRational {1, static_cast<int>(output.nSamplesPerSec)}));
    }

    bool Rewind(std::uint64_t target)
    {
        const std::int64_t ts = startTime + av_rescale_q(static_cast<std::int64_t>(target),
                                                         AVRational {1, static_cast<int>(output.nSamplesPerSec)}, timeBase);
        if (av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(format, stream, INT64_MIN, ts, ts, 0) < 0)
            return false;
        avcodec_flush_buffers(codec);
        sink->Clear();
        draining = false;
        ended = false;
        alignTo = target;
        alignCursor = 0;
        aligning = target > 0;
        position = target;
        return true;
    }
};

MediaAudioReader::MediaAudioReader(std::unique_ptr<State> state) : m_State(std::move(state)) {}

MediaAudioReader::~MediaAudioReader() = default;

std::unique_ptr<MediaAudioReader> MediaAudioReader::Open(std::string_view enginePath)
{
    QuietLibav();
    std::string host;
    if (enginePath.empty() || !EngineToHostPath(enginePath, host))
        return nullptr;
    auto s = std::make_unique<State>();
    if (avformat_open_input(&s->format, host.c_str(), nullptr, nullptr) < 0)
        return nullptr;
    if (avformat_find_stream_info(s->format, nullptr) < 0)
        return nullptr;
    const AVCodec* decoder = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (s->stream < 0 || !decoder)
        return nullptr;
    const AVStream* st = s->format->streams[s->stream];
    s->codec = avcodec_alloc_context3(decoder);
    if (!s->codec || avcodec_parameters_to_context(s->codec, st->codecpar) < 0 ||
        avcodec_open2(s->codec, decoder, nullptr) < 0)
        return nullptr;
    const int rate = s->codec->sample_rate;
    const int channels = s->codec->ch_layout.nb_channels;
    if (rate < static_cast<int>(kMinBufferFrequency) || rate > static_cast<int>(kMaxBufferFrequency) || channels <= 0)
        return nullptr;
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame)
        return nullptr;
    s->timeBase = st->time_base;
    s->startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    s->output = MakePcm16Format(static_cast<std::uint16_t>(std::min(channels, 2)), static_cast<std::uint32_t>(rate));
    s->sink = std::make_unique<S16FrameSink>(s->output.nChannels, rate);
    s->length = s->ScanLength();
    if (!s->Rewind(0))
        return nullptr;
    return std::unique_ptr<MediaAudioReader>(new MediaAudioReader(std::move(s)));
}

const WAVEFORMATEX& MediaAudioReader::Format() const
{
    return m_State->output;
}

std::uint64_t MediaAudioReader::LengthFrames() const
{
    return m_State->length;
}

std::uint32_t MediaAudioReader::Read(void* dest, std::uint32_t count)
{
    State& s = *m_State;
    const std::uint32_t align = s.output.nBlockAlign;
    count = count / align * align;
    std::uint32_t done = 0;
    while (done < count) {
        s.DecodeMore();
        const std::uint32_t got = s.sink->Pop(static_cast<std::uint8_t*>(dest) + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    s.position += done / align;
    return done;
}

bool MediaAudioReader::SeekFrame(std::uint64_t frame)
{
    return m_State->Rewind(frame);
}

std::uint64_t MediaAudioReader::PositionFrames() const
{
    return m_State->position;
}
