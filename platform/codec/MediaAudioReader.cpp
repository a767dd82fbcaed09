#include "platform/codec/MediaAudioReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codec/MediaOpen.h"
#include "platform/codec/S16FrameSink.h"

// startTime is the stream time of frame 0.
struct MediaAudioReader::State : MediaDecoder {
    WAVEFORMATEX output {};
    std::uint64_t length = 0;     // frames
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
    std::vector<std::uint8_t> taken;  // what a read's step decoded, for its caller to copy

    std::uint64_t ToFrames(std::int64_t streamTime) const
    {
        return static_cast<std::uint64_t>(
            Libav().av_rescale_q(streamTime, timeBase, AVRational {1, static_cast<int>(output.nSamplesPerSec)}));
    }

    // Receives every frame the decoder has ready into the sink.
    bool Receive()
    {
        for (;;) {
            const int got = ReceiveFrame(codec, frame);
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
            if (ReadPacket() < 0) {
                // The end, or a step that stopped: what the decoder holds comes out.
                draining = true;
                SendPacket(codec, nullptr);
                continue;
            }
            if (packet->stream_index != stream) {
                Libav().av_packet_unref(packet);
                continue;
            }
            SendPacket(codec, packet);  // a packet the decoder refuses is skipped
            Libav().av_packet_unref(packet);
            if (!Receive())
                ended = true;
        }
    }

    // Counts the stream's frames from its packets' durations and notes where each packet
    // starts. Without durations, the frames are counted by decoding the whole stream. A scan
    // that stops (a step without delivery, as through a tail of nothing) counts what it found.
    std::uint64_t ScanLength()
    {
        std::int64_t total = 0;
        bool timed = true;
        while (ReadPacket() >= 0) {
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
        NextStep();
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
        // A demuxer that cannot seek by time (APM, SMPTE 302M, G.723.1, Westwood audio) goes back
        // to the byte where its packets start.
        if (!moved && Libav().av_seek_frame(format, stream, startTime, AVSEEK_FLAG_BACKWARD) < 0 &&
            Libav().avformat_seek_file(format, stream, INT64_MIN, startTime, startTime, 0) < 0 &&
            (input->DataStart() < 0 || Libav().av_seek_frame(format, stream, input->DataStart(), AVSEEK_FLAG_BYTE) < 0))
            return false;
        Libav().avcodec_flush_buffers(codec);
        sink->Clear();
        draining = false;
        ended = false;
        alignTo = target;
        alignCursor = from;
        aligning = target > from;
        return true;
    }

    // The open's step: the stream, its decoder, and its length, each scan bounded on its own.
    bool OpenAndScan()
    {
        if (!Open(AVMEDIA_TYPE_AUDIO))
            return false;
        const int rate = codec->sample_rate;
        const int channels = codec->ch_layout.nb_channels;
        if (rate < static_cast<int>(kMinBufferFrequency) || rate > static_cast<int>(kMaxBufferFrequency) || channels <= 0)
            return false;
        output = MakePcm16Format(static_cast<std::uint16_t>(std::min(channels, 2)), static_cast<std::uint32_t>(rate));
        sink = std::make_unique<S16FrameSink>(output.nChannels, rate);
        NextStep();
        length = ScanLength();
        NextStep();
        return Rewind(0) && !Stopped();
    }

    // A read's step: decodes up to count bytes into the state's own buffer (a step left
    // running never writes into its caller's).
    std::uint32_t ReadStep(std::uint32_t count)
    {
        taken.resize(count);
        return Take(taken.data(), count);
    }
};

MediaAudioReader::MediaAudioReader(std::shared_ptr<State> state)
    : m_State(std::move(state)), m_Format(m_State->output), m_Length(m_State->length)
{
}

MediaAudioReader::~MediaAudioReader() = default;

std::unique_ptr<MediaAudioReader> MediaAudioReader::Open(std::string_view enginePath)
{
    auto state = std::make_shared<State>();
    if (!state->Prepare(enginePath))
        return nullptr;
    const std::optional<bool> opened = RunMediaStep(state, [](State& s) { return s.OpenAndScan(); });
    if (!opened || !*opened)
        return nullptr;
    return std::unique_ptr<MediaAudioReader>(new MediaAudioReader(std::move(state)));
}

const WAVEFORMATEX& MediaAudioReader::Format() const
{
    return m_Format;
}

std::uint64_t MediaAudioReader::LengthFrames() const
{
    return m_Length;
}

std::uint32_t MediaAudioReader::Read(void* dest, std::uint32_t count)
{
    // In steps of at most kStepBytes: a sound read whole (an effect) is copied out a piece at a
    // time rather than held twice.
    constexpr std::uint32_t kStepBytes = 1u << 20;
    const std::uint32_t align = m_Format.nBlockAlign;
    count = count / align * align;
    std::uint32_t done = 0;
    while (done < count && !m_Lost) {
        const std::uint32_t asked = std::min(count - done, kStepBytes / align * align);
        const std::optional<std::uint32_t> got = RunMediaStep(m_State, [asked](State& s) { return s.ReadStep(asked); });
        if (!got) {
            m_Lost = true;
            break;
        }
        if (*got > 0)
            std::memcpy(static_cast<std::uint8_t*>(dest) + done, m_State->taken.data(), *got);
        done += *got;
        if (*got < asked)
            break;
    }
    m_Position += done / align;
    return done;
}

bool MediaAudioReader::SeekFrame(std::uint64_t frame)
{
    if (m_Lost)
        return false;
    const std::optional<bool> moved = RunMediaStep(m_State, [frame](State& s) { return s.Rewind(frame); });
    if (!moved)
        m_Lost = true;
    if (!moved || !*moved)
        return false;
    m_Position = frame;
    return true;
}

std::uint64_t MediaAudioReader::PositionFrames() const
{
    return m_Position;
}
