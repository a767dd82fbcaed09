#pragma once
// A movie's sound track on its way to the mixer: the decoder queues 16-bit stereo PCM at the
// mixer's rate (primary thread), the mixer renders it as one of its sources (its own thread).
// Each render that plays something notes how far the track has played and when, so that the
// movie's pictures can follow the sound.
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/audio/SoundMixer.h"

class MovieSound : public IMixerSource {
public:
    explicit MovieSound(std::uint32_t rate) : m_Rate(rate) {}

    std::uint32_t Rate() const { return m_Rate; }
    // Queues frames of interleaved stereo (2 samples a frame).
    void Push(const std::int16_t* samples, std::uint32_t frames);
    // Forgets what is queued and played: the track starts again at ms (after a seek).
    void Restart(std::int64_t ms);
    // Frames queued and not yet played.
    std::uint64_t QueuedFrames() const;
    // The track's time up to which sound has been queued, milliseconds.
    std::int64_t QueuedUntilMs() const;
    // A linear gain (1 full).
    void SetGain(float gain);

    // The track's time that the last render reached, in milliseconds, and the clock tick
    // (ClockNowMs) of that render. False while nothing has played since the (re)start.
    bool PlayedAt(std::int64_t& ms, std::uint32_t& tick) const;

    // Writes the next frames (silence past what is queued) at the queue's rate.
    void Render(float* stereo, std::uint32_t frames, std::uint32_t rate) override;

private:
    const std::uint32_t m_Rate;
    mutable std::mutex m_Lock;
    std::deque<std::int16_t> m_Samples;
    std::int64_t m_StartMs = 0;          // the track's time at the restart
    std::uint64_t m_PlayedFrames = 0;    // since the restart
    std::uint64_t m_PushedFrames = 0;    // since the restart
    float m_Gain = 1.0f;
    bool m_Anchored = false;
    std::int64_t m_AnchorMs = 0;
    std::uint32_t m_AnchorTick = 0;
};
