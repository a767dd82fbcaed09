#include "platform/movie/MovieStream.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/codec/MediaOpen.h"
#include "platform/codec/S16FrameSink.h"
#include "platform/movie/MovieSound.h"

namespace {

constexpr AVRational kMilliseconds{1, 1000};
// A frame's length when neither the stream nor the frame tells it (25 frames a second).
constexpr std::int64_t kDefaultFrameMs = 40;
// Video packets read ahead while the sound track is decoded; a file whose sound lies further
// behind its pictures plays its sound late rather than filling memory.
constexpr std::size_t kMaxQueuedPackets = 512;

}  // namespace

// The video stream is the decoder's; its startTime is the movie's start.
struct MovieStream::State : MediaDecoder {
    AVCodecContext* audio = nullptr;
    AVFrame* audioFrame = nullptr;
    SwsContext* scaler = nullptr;
    int audioStream = -1;
    std::int64_t frameMs = kDefaultFrameMs;
    std::deque<AVPacket*> videoQueue;  // read ahead for the sound track, not yet decoded
    bool demuxEnded = false;
    bool draining = false;  // the decoder has been told the end and gives what it still holds
    bool ended = false;
    bool hasFrame = false;
    std::int64_t skipBefore = -1;  // after a seek: frames ending before this time are dropped
    std::int64_t timeMs = 0;
    std::int64_t nextTimeMs = 0;  // where a frame without a time stamp starts
    std::unique_ptr<S16FrameSink> sink;
    std::unique_ptr<MovieSound> sound;
    bool soundStarted = false;  // the first sound frame since the (re)start has been queued
    std::vector<std::int16_t> samples;

    ~State()
    {
        if (!format)
            return;  // nothing was opened
        ClearQueue();
        Libav().sws_freeContext(scaler);
        Libav().av_frame_free(&audioFrame);
        Libav().avcodec_free_context(&audio);
    }

    void ClearQueue()
    {
        for (AVPacket* queued : videoQueue)
            Libav().av_packet_free(&queued);
        videoQueue.clear();
    }

    // A time of stream st in milliseconds of the movie (the video stream's start is 0).
    std::int64_t MovieMs(std::int64_t stamp, int st) const
    {
        const AVStream* s = format->streams[st];
        return Libav().av_rescale_q(stamp, s->time_base, kMilliseconds) - Libav().av_rescale_q(startTime, timeBase, kMilliseconds);
    }

    // Moves every frame the sound decoder has ready into the sound track.
    void ReceiveSound()
    {
        while (Libav().avcodec_receive_frame(audio, audioFrame) == 0) {
            const std::int64_t stamp = audioFrame->best_effort_timestamp;
            const std::int64_t at = stamp == AV_NOPTS_VALUE ? -1 : MovieMs(stamp, audioStream);
            const std::int64_t length = audioFrame->sample_rate > 0
                                            ? std::int64_t{audioFrame->nb_samples} * 1000 / audioFrame->sample_rate
                                            : 0;
            if (at >= 0 && skipBefore >= 0 && at + length <= skipBefore) {
                Libav().av_frame_unref(audioFrame);
                continue;
            }
            if (!soundStarted) {
                sound->Restart(at >= 0 ? at : std::max<std::int64_t>(skipBefore, 0));
                soundStarted = true;
            }
            sink->Push(audioFrame);
            Libav().av_frame_unref(audioFrame);
            MoveSound();
        }
    }

    void MoveSound()
    {
        const std::uint64_t frames = sink->QueuedFrames();
        if (frames == 0)
            return;
        samples.resize(2 * frames);
        const std::uint32_t bytes = sink->Pop(samples.data(), static_cast<std::uint32_t>(frames * 4));
        sound->Push(samples.data(), bytes / 4);
    }

    // Reads one packet: sound is decoded into the track, a video packet is queued or sent to
    // the decoder. False at the end of the file (the sound decoder then gives what it holds).
    bool ReadPacket(bool queueVideo)
    {
        if (demuxEnded)
            return false;
        if (Libav().av_read_frame(format, packet) < 0) {
            demuxEnded = true;
            if (sound) {
                Libav().avcodec_send_packet(audio, nullptr);
                ReceiveSound();
                sink->Drain();
                MoveSound();
            }
            return false;
        }
        if (packet->stream_index == audioStream && sound) {
            Libav().avcodec_send_packet(audio, packet);  // a packet the decoder refuses is skipped
            ReceiveSound();
        } else if (packet->stream_index == stream) {
            if (queueVideo)
                videoQueue.push_back(Libav().av_packet_clone(packet));
            else
                Libav().avcodec_send_packet(codec, packet);
        }
        Libav().av_packet_unref(packet);
        return true;
    }

    // One decoded frame into `frame`; false at the end of the video.
    bool Decode()
    {
        for (;;) {
            const int got = Libav().avcodec_receive_frame(codec, frame);
            if (got == 0)
                return true;
            if (got != AVERROR(EAGAIN) || draining)
                return false;
            if (!videoQueue.empty()) {
                AVPacket* queued = videoQueue.front();
                videoQueue.pop_front();
                Libav().avcodec_send_packet(codec, queued);
                Libav().av_packet_free(&queued);
            } else if (!ReadPacket(false)) {
                draining = true;
                Libav().avcodec_send_packet(codec, nullptr);
            }
        }
    }

    void TakeTimes()
    {
        const std::int64_t stamp = frame->best_effort_timestamp;
        timeMs = stamp == AV_NOPTS_VALUE ? nextTimeMs : Libav().av_rescale_q(stamp - startTime, timeBase, kMilliseconds);
        std::int64_t length = frameMs;
        if (frame->pkt_duration > 0)
            length = std::max<std::int64_t>(1, Libav().av_rescale_q(frame->pkt_duration, timeBase, kMilliseconds));
        nextTimeMs = timeMs + length;
    }

    // The best sound stream that goes with the video, with its decoder; none is fine.
    void OpenSoundStream()
    {
        audioStream = OpenBestStream(format, AVMEDIA_TYPE_AUDIO, stream, &audio);
        if (audioStream >= 0)
            audioFrame = Libav().av_frame_alloc();
        if (!audioFrame)
            Libav().avcodec_free_context(&audio);
    }
};

std::unique_ptr<MovieStream> MovieStream::Open(std::string_view enginePath)
{
    auto s = std::make_unique<State>();
    // The frame loop decodes one frame at a time on its own thread.
    if (!s->Open(enginePath, AVMEDIA_TYPE_VIDEO, 1))
        return nullptr;
    if (s->codec->width <= 0 || s->codec->height <= 0)
        return nullptr;
    const AVStream* st = s->format->streams[s->stream];
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        s->frameMs = std::max<std::int64_t>(1, Libav().av_rescale_q(1, av_inv_q(rate), kMilliseconds));
    s->OpenSoundStream();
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
        return Libav().av_rescale_q(st->duration, st->time_base, kMilliseconds);
    if (m_State->format->duration != AV_NOPTS_VALUE && m_State->format->duration > 0)
        return Libav().av_rescale_q(m_State->format->duration, AV_TIME_BASE_Q, kMilliseconds);
    return -1;
}

bool MovieStream::HasSound() const { return m_State->audio != nullptr; }

MovieSound* MovieStream::GetSound(std::uint32_t rate)
{
    State& s = *m_State;
    if (!s.audio || rate == 0)
        return nullptr;
    if (!s.sound) {
        s.sink = std::make_unique<S16FrameSink>(2, static_cast<int>(rate));
        s.sound = std::make_unique<MovieSound>(rate);
    }
    return s.sound.get();
}

void MovieStream::FillSound(std::int64_t ms)
{
    State& s = *m_State;
    s.BeginStep();
    while (s.sound && s.sound->QueuedUntilMs() < ms && s.videoQueue.size() < kMaxQueuedPackets && s.ReadPacket(true)) {
    }
}

bool MovieStream::NextFrame()
{
    State& s = *m_State;
    s.BeginStep();
    if (s.ended)
        return false;
    for (;;) {
        Libav().av_frame_unref(s.frame);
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
    s.scaler = Libav().sws_getCachedContext(s.scaler, s.frame->width, s.frame->height,
                                    static_cast<AVPixelFormat>(s.frame->format), width, height, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return false;
    // BGRA bytes in memory are the engine's 0xAARRGGBB words on this little-endian machine.
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels), nullptr, nullptr, nullptr};
    const int strides[4] = {pitch * 4, 0, 0, 0};
    return Libav().sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides) > 0;
}

bool MovieStream::SeekMs(std::int64_t ms)
{
    State& s = *m_State;
    s.BeginStep();
    if (ms < 0)
        ms = 0;
    const std::int64_t target = s.startTime + Libav().av_rescale_q(ms, kMilliseconds, s.timeBase);
    if (Libav().av_seek_frame(s.format, s.stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    Libav().avcodec_flush_buffers(s.codec);
    Libav().av_frame_unref(s.frame);
    s.ClearQueue();
    if (s.audio)
        Libav().avcodec_flush_buffers(s.audio);
    if (s.sound) {
        s.sink->Clear();
        s.sound->Restart(ms);
        s.soundStarted = false;
    }
    s.demuxEnded = false;
    s.draining = false;
    s.ended = false;
    s.hasFrame = false;
    s.nextTimeMs = ms;
    s.skipBefore = ms;
    return true;
}
