/*
 * Hands PCM from the decoder's thread to the mixer's thread through one locked queue. Counters
 * kept since the last Restart turn frames into track milliseconds. Those milliseconds give how far
 * sound is queued and, at each render that plays, an anchor pairing track time with the clock.
 */
#include "platform/movie/MovieSound.h"

#include <algorithm>

#include "platform/clock/Clock.h"

void MovieSound::Push(const std::int16_t* samples, std::uint32_t frames)
{
    std::lock_guard lock(m_Lock);
    m_Samples.insert(m_Samples.end(), samples, samples + 2 * static_cast<std::size_t>(frames));
    m_PushedFrames += frames;
}

void MovieSound::Restart(std::int64_t ms)
{
    std::lock_guard lock(m_Lock);
    m_Samples.clear();
    m_StartMs = ms;
    m_PlayedFrames = 0;
    m_PushedFrames = 0;
    m_Anchored = false;
}

std::uint64_t MovieSound::QueuedFrames() const
{
    std::lock_guard lock(m_Lock);
    return m_Samples.size() / 2;
}

std::int64_t MovieSound::QueuedUntilMs() const
{
    std::lock_guard lock(m_Lock);
    // For example, 22050 frames pushed at 44100 Hz give the start plus 500 ms.
    return m_StartMs + static_cast<std::int64_t>(m_PushedFrames * 1000 / m_Rate);
}

void MovieSound::SetGain(float gain)
{
    std::lock_guard lock(m_Lock);
    m_Gain = gain;
}

bool MovieSound::PlayedAt(std::int64_t& ms, std::uint32_t& tick) const
{
    std::lock_guard lock(m_Lock);
    ms = m_AnchorMs;
    tick = m_AnchorTick;
    return m_Anchored;
}

void MovieSound::Render(float* stereo, std::uint32_t frames, std::uint32_t rate)
{
    std::lock_guard lock(m_Lock);
    // At another rate nothing is played or consumed.
    const std::size_t available = rate == m_Rate ? m_Samples.size() / 2 : 0;
    const std::size_t playing = std::min<std::size_t>(frames, available);
    if (playing > 0) {
        // This render starts where the track stands now.
        m_Anchored = true;
        // Counted before this render's frames, e.g. 4410 played frames at 44100 Hz give the start
        // plus 100 ms.
        m_AnchorMs = m_StartMs + static_cast<std::int64_t>(m_PlayedFrames * 1000 / m_Rate);
        m_AnchorTick = ClockNowMs();
    }
    constexpr float kScale = 1.0f / 32768.0f;
    for (std::size_t i = 0; i < 2 * playing; ++i)
        stereo[i] = m_Samples[i] * kScale * m_Gain;
    // Past the queue the rest is silence.
    std::fill(stereo + 2 * playing, stereo + 2 * static_cast<std::size_t>(frames), 0.0f);
    m_Samples.erase(m_Samples.begin(), m_Samples.begin() + static_cast<std::ptrdiff_t>(2 * playing));
    m_PlayedFrames += playing;
}
