#include "platform/codec/MediaAudioReader.h"

#include <algorithm>
#include <vector>

#include "platform/codec/MediaOpen.h"
#include "platform/codec/S16FrameSink.h"

// startTime is the stream time of frame 0.
struct MediaAudioReader::State : MediaDecoder {
    WAVEFORMATEX output {};
    std::uint64_t length = 0;     // frames
    std::uint64_t position = 0;   // frames handed out
    // Where each packet of the stream lies and the frame it starts at, from the scan; empty
    // when some packet had no duration (seeks then decode from the start).
    struct PacketMark {
        std::int64_t pos;
        std::uint64_t start;
    };
    std::vector<PacketMark> index;
    std::uint64_t alignTo = 0;     // after a seek: the frame the output is cut to
    std::uint64_t alignCursor = 0; // the frame the next decoded frame starts at
    bool aligning = false;
    bool draining = false;        // the demuxer has ended; the decoder is being flushed
    bool ended = false;
    std::unique_ptr<S16FrameSink> sink;

    std::uint64_t ToFrames(std::int64_t streamTime) const
    {
        return static_cast<std::uint64_t>(
            Libav().av_rescale_q(streamTime, timeBase, AVRational {1, static_cast<int>(output.nSamplesPerSec)}));
    }

    // Receives every frame the decoder has ready into the sink.
    bool Receive()
    {
        for (;;) {
            const int got = Libav().avcodec_receive_frame(codec, frame);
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
            Libav().av_frame_unref(frame);
            if (!pushed)
                return false;
        }
    }

    // While aligning after a seek: drops the part of the frame just queued (added frames)
    // that lies before the target. Frames are counted, not taken from the demuxer's times,
    // which some formats (ADPCM in WAVE) get wrong after a seek. The queue holds nothing
    // else while aligning.
    void CutBeforeTarget(std::uint64_t added)
    {
        const std::uint64_t at = alignCursor;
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
                // A flushed decoder hands out what it holds, then its end.
                if (!Receive() || sink->QueuedFrames() == 0)
                    ended = true;
                continue;
            }
            const int read = Libav().av_read_frame(format, packet);
            if (read < 0) {
                draining = true;
                Libav().avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index != stream) {
                Libav().av_packet_unref(packet);
                continue;
            }
            Libav().avcodec_send_packet(codec, packet);  // a packet the decoder refuses is skipped
            Libav().av_packet_unref(packet);
            if (!Receive())
                ended = true;
        }
    }

    // Counts the stream's frames from its packets' durations and notes where each packet
    // starts. Without durations, the frames are counted by decoding the whole stream.
    std::uint64_t ScanLength()
    {
        std::int64_t total = 0;
        bool timed = true;
        while (Libav().av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) {
                index.push_back({packet->pos, ToFrames(total)});
                if (packet->duration > 0)
                    total += packet->duration;
                else
                    timed = false;
            }
            Libav().av_packet_unref(packet);
        }
        if (timed)
            return ToFrames(total);
        index.clear();
        if (!Rewind(0))
            return 0;
        std::uint64_t frames = 0;
        std::vector<std::uint8_t> scratch(64 * 1024);
        while (const std::uint32_t got = Take(scratch.data(), static_cast<std::uint32_t>(scratch.size())))
            frames += got / output.nBlockAlign;
        return frames;
    }

    // Decodes up to count bytes (whole frames).
    std::uint32_t Take(void* dest, std::uint32_t count)
    {
        const std::uint32_t align = output.nBlockAlign;
        count = count / align * align;
        std::uint32_t done = 0;
        while (done < count) {
            DecodeMore();
            const std::uint32_t got = sink->Pop(static_cast<std::uint8_t*>(dest) + done, count - done);
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    // Moves to a frame: to the packet a few before it (decoders that lean on earlier
    // packets, like MP3's bit reservoir, need them), by its byte position, then cuts the
    // output up to the frame. Without an index, or when byte seeks fail, from the start.
    bool Rewind(std::uint64_t target)
    {
        std::uint64_t from = 0;
        bool moved = false;
        if (target > 0 && !index.empty()) {
            constexpr std::ptrdiff_t kPreroll = 8;
            auto at = std::upper_bound(index.begin(), index.end(), target,
                                       [](std::uint64_t t, const PacketMark& m) { return t < m.start; });
            const auto back = std::min<std::ptrdiff_t>(kPreroll + 1, at - index.begin());
            at -= back;
            if (at != index.begin() && at->pos >= 0 &&
                Libav().av_seek_frame(format, stream, at->pos, AVSEEK_FLAG_BYTE) >= 0) {
                from = at->start;
                moved = true;
            }
        }
        if (!moved && Libav().av_seek_frame(format, stream, startTime, AVSEEK_FLAG_BACKWARD) < 0 &&
            Libav().avformat_seek_file(format, stream, INT64_MIN, startTime, startTime, 0) < 0)
            return false;
        Libav().avcodec_flush_buffers(codec);
        sink->Clear();
        draining = false;
        ended = false;
        alignTo = target;
        alignCursor = from;
        aligning = target > from;
        position = target;
        return true;
    }
};

MediaAudioReader::MediaAudioReader(std::unique_ptr<State> state) : m_State(std::move(state)) {}

MediaAudioReader::~MediaAudioReader() = default;

std::unique_ptr<MediaAudioReader> MediaAudioReader::Open(std::string_view enginePath)
{
    auto s = std::make_unique<State>();
    if (!s->Open(enginePath, AVMEDIA_TYPE_AUDIO))
        return nullptr;
    const int rate = s->codec->sample_rate;
    const int channels = s->codec->ch_layout.nb_channels;
    if (rate < static_cast<int>(kMinBufferFrequency) || rate > static_cast<int>(kMaxBufferFrequency) || channels <= 0)
        return nullptr;
    s->output = MakePcm16Format(static_cast<std::uint16_t>(std::min(channels, 2)), static_cast<std::uint32_t>(rate));
    s->sink = std::make_unique<S16FrameSink>(s->output.nChannels, rate);
    s->length = s->ScanLength();
    // Still the open's step: a scan it cut short (or a quit) leaves no length to go by.
    if (!s->Rewind(0) || s->Stopped())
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
    m_State->BeginStep();
    const std::uint32_t done = m_State->Take(dest, count);
    m_State->position += done / m_State->output.nBlockAlign;
    return done;
}

bool MediaAudioReader::SeekFrame(std::uint64_t frame)
{
    m_State->BeginStep();
    return m_State->Rewind(frame);
}

std::uint64_t MediaAudioReader::PositionFrames() const
{
    return m_State->position;
}
