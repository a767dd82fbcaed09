#include "platform/movie/MovieStream.h"

#include <algorithm>
#include <deque>
#include <optional>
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
    // Made on the caller's thread while no step runs; a step left running may push to it until
    // it ends, and the owner takes it out of the mixer before letting go of the state.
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
        while (ReceiveFrame(audio, audioFrame) == 0) {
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
    // the decoder. False at the end of the file (the sound decoder then gives what it holds),
    // and where the step stopped (the next step reads on).
    bool ReadMoviePacket(bool queueVideo)
    {
        if (demuxEnded)
            return false;
        if (ReadPacket() < 0) {
            if (Stopped())
                return false;
            demuxEnded = true;
            if (sound) {
                SendPacket(audio, nullptr);
                ReceiveSound();
                sink->Drain();
                MoveSound();
            }
            return false;
        }
        if (packet->stream_index == audioStream && sound) {
            SendPacket(audio, packet);  // a packet the decoder refuses is skipped
            ReceiveSound();
        } else if (packet->stream_index == stream) {
            if (queueVideo)
                videoQueue.push_back(Libav().av_packet_clone(packet));
            else
                SendPacket(codec, packet);
        }
        Libav().av_packet_unref(packet);
        return true;
    }

    // One decoded frame into `frame`; false at the end of the video (or where the step stopped).
    bool Decode()
    {
        for (;;) {
            const int got = ReceiveFrame(codec, frame);
            if (got == 0)
                return true;
            if (got != AVERROR(EAGAIN) || draining)
                return false;
            if (!videoQueue.empty()) {
                AVPacket* queued = videoQueue.front();
                videoQueue.pop_front();
                SendPacket(codec, queued);
                Libav().av_packet_free(&queued);
            } else if (!ReadMoviePacket(false)) {
                draining = true;
                SendPacket(codec, nullptr);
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

    // The open's step: the video stream with its decoder (one frame at a time: the frame loop
    // asks for each), and the sound track's.
    bool OpenMovie()
    {
        if (!Open(AVMEDIA_TYPE_VIDEO, 1))
            return false;
        if (codec->width <= 0 || codec->height <= 0)
            return false;
        const AVStream* st = format->streams[stream];
        AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            frameMs = std::max<std::int64_t>(1, Libav().av_rescale_q(1, av_inv_q(rate), kMilliseconds));
        OpenSoundStream();
        return true;
    }

    std::int64_t Duration() const
    {
        const AVStream* st = format->streams[stream];
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            return Libav().av_rescale_q(st->duration, st->time_base, kMilliseconds);
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            return Libav().av_rescale_q(format->duration, AV_TIME_BASE_Q, kMilliseconds);
        return -1;
    }

    void Fill(std::int64_t ms)
    {
        while (sound && sound->QueuedUntilMs() < ms && videoQueue.size() < kMaxQueuedPackets && ReadMoviePacket(true)) {
        }
    }

    bool Next()
    {
        if (ended)
            return false;
        for (;;) {
            Libav().av_frame_unref(frame);
            if (!Decode()) {
                ended = true;
                hasFrame = false;
                return false;
            }
            TakeTimes();
            if (skipBefore >= 0 && nextTimeMs <= skipBefore)
                continue;
            skipBefore = -1;
            hasFrame = true;
            return true;
        }
    }

    bool Seek(std::int64_t ms)
    {
        const std::int64_t target = startTime + Libav().av_rescale_q(ms, kMilliseconds, timeBase);
        if (Libav().av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        Libav().avcodec_flush_buffers(codec);
        Libav().av_frame_unref(frame);
        ClearQueue();
        if (audio)
            Libav().avcodec_flush_buffers(audio);
        if (sound) {
            sink->Clear();
            sound->Restart(ms);
            soundStarted = false;
        }
        demuxEnded = false;
        draining = false;
        ended = false;
        hasFrame = false;
        nextTimeMs = ms;
        skipBefore = ms;
        return true;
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

std::unique_ptr<MovieStream> MovieStream::Open(std::string_view enginePath, std::function<bool()> skipAsked)
{
    auto state = std::make_shared<State>();
    if (!state->Prepare(enginePath))
        return nullptr;
    const std::optional<bool> opened = RunMediaStep(state, [](State& s) { return s.OpenMovie(); }, skipAsked);
    if (!opened || !*opened)
        return nullptr;
    return std::unique_ptr<MovieStream>(new MovieStream(std::move(state), std::move(skipAsked)));
}

MovieStream::MovieStream(std::shared_ptr<State> state, std::function<bool()> skipAsked)
    : m_State(std::move(state)),
      m_SkipAsked(std::move(skipAsked)),
      m_Width(m_State->codec->width),
      m_Height(m_State->codec->height),
      m_DurationMs(m_State->Duration()),
      m_HasSound(m_State->audio != nullptr)
{
}

MovieStream::~MovieStream() = default;

int MovieStream::Width() const { return m_Width; }

int MovieStream::Height() const { return m_Height; }

std::int64_t MovieStream::DurationMs() const { return m_DurationMs; }

bool MovieStream::HasSound() const { return m_HasSound; }

MovieSound* MovieStream::GetSound(std::uint32_t rate)
{
    State& s = *m_State;
    if (!m_HasSound || rate == 0)
        return nullptr;
    if (!s.sound && !m_Lost) {
        s.sink = std::make_unique<S16FrameSink>(2, static_cast<int>(rate));
        s.sound = std::make_unique<MovieSound>(rate);
    }
    return s.sound.get();
}

template <class Work>
bool MovieStream::Step(Work work)
{
    if (m_Lost)
        return false;
    const std::optional<bool> done = RunMediaStep(m_State, std::move(work), m_SkipAsked);
    m_Lost = !done;
    if (m_Lost)
        m_HasFrame = false;
    return done.value_or(false);
}

void MovieStream::FillSound(std::int64_t ms)
{
    Step([ms](State& s) {
        s.Fill(ms);
        return true;
    });
}

bool MovieStream::NextFrame()
{
    const bool next = Step([](State& s) { return s.Next(); });
    if (!m_Lost) {
        m_HasFrame = m_State->hasFrame;
        m_TimeMs = m_State->timeMs;
        m_NextTimeMs = m_State->nextTimeMs;
    }
    return next;
}

bool MovieStream::HasFrame() const { return m_HasFrame; }

std::int64_t MovieStream::FrameTimeMs() const { return m_TimeMs; }

std::int64_t MovieStream::FrameDurationMs() const { return m_NextTimeMs - m_TimeMs; }

bool MovieStream::DrawFrame(std::uint32_t* pixels, int pitch, int width, int height)
{
    if (!m_HasFrame || m_Lost || !pixels || width <= 0 || height <= 0 || pitch < width)
        return false;
    State& s = *m_State;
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
    ms = std::max<std::int64_t>(ms, 0);
    const bool moved = Step([ms](State& s) { return s.Seek(ms); });
    if (moved) {
        m_HasFrame = false;
        m_NextTimeMs = ms;
    }
    return moved;
}
