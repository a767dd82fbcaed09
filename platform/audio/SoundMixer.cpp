/*
 * Mixes the listed buffer voices and stop-fade tails into float stereo under m_Lock, then, with
 * m_Lock released, adds each source through master and its line under m_SourceLock. For the null
 * output, each Guard runs PumpLocked, which turns clock milliseconds into output frames, advances
 * voices and tails at once, and leaves the same count of source frames owed for the Guard's
 * destructor to render after unlocking. The wake hook runs under its own lock, outside the other
 * two.
 */
#include "platform/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/MixVoice.h"
#include "platform/audio/MixerGuard.h"
#include "platform/audio/MixerLines.h"
#include "platform/clock/Clock.h"

namespace {

// The stop fade's volume t whole milliseconds after the stop.
int FadeVolumeAt(int volume, std::uint32_t ms)
{
    // The volume falls in whole-millisecond steps from v toward -10000. For v -2000 the step is
    // 8000 / 25 = 320, so the volume is -5200 at 10 ms and -9680 at 24 ms.
    return volume - ((volume + 10000) / static_cast<int>(kStopFadeMs)) * static_cast<int>(ms);
}

}  // namespace

float VolumeToGain(int volume)
{
    if (volume <= kSilentVolume)
        return 0.0f;
    // -2000 gives 0.1 and -600 gives about 0.5, since the volume over 2000 is amplitude decibels
    // over 20.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

SoundMixer::SoundMixer(std::uint32_t outputRate) : m_OutputRate(outputRate) {}

SoundMixer::~SoundMixer() = default;

std::unique_ptr<SoundBuffer> SoundMixer::CreateBuffer(const WAVEFORMATEX& format, std::uint32_t bytes,
                                                      int* result)
{
    int outcome = kCreated;
    // The format is checked before the size, so a bad format reports kBadFormat whatever the size.
    // bytes must also hold at least one whole frame, and result is written on success too.
    if (!IsPlayablePcmFormat(format))
        outcome = kBadFormat;
    else if (bytes < kMinBufferBytes || bytes > kMaxBufferBytes || bytes < format.nBlockAlign)
        outcome = kBadSize;
    if (result)
        *result = outcome;
    if (outcome != kCreated)
        return nullptr;

    auto voice = std::make_unique<MixVoice>();
    voice->pcm = std::make_shared<std::vector<std::uint8_t>>(bytes, SilenceByte(format));
    voice->format = format;
    voice->format.cbSize = 0;
    // Trailing bytes short of a whole frame stay in pcm but are never played: 1001 bytes with
    // nBlockAlign 4 give 250 frames.
    voice->frames = bytes / format.nBlockAlign;
    voice->frequency = format.nSamplesPerSec;
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(shared_from_this(), std::move(voice)));
}

std::uint64_t SoundMixer::StepOf(const MixVoice& voice) const
{
    // Source frames per output frame in 32.32: 22050 Hz against a 44100 Hz output gives
    // 0x80000000, half a frame each.
    return (static_cast<std::uint64_t>(voice.frequency) << 32) / m_OutputRate;
}

void SoundMixer::Render(float* stereo, std::uint32_t frames)
{
    {
        std::lock_guard lock(m_Lock);
        // Zeroing lets the voices add into the block, and the sources are added after m_Lock is
        // released.
        std::fill(stereo, stereo + 2 * static_cast<std::size_t>(frames), 0.0f);
        MixLocked(stereo, frames);
    }
    RenderSources(stereo, frames);
}

void SoundMixer::MixLocked(float* stereo, std::uint32_t frames)
{
    if (frames == 0)
        return;
    float line[2];
    // The stages are read once per call and folded into each voice's target gain, so a stage
    // change also ramps across the next block.
    for (int c = 0; c < 2; ++c)
        line[c] = MixerLineGain(kMixerLineMaster, c) * MixerLineGain(kMixerLineWave, c);

    for (MixVoice* voice : m_Voices) {
        if (!voice->playing)
            continue;
        const float gain = VolumeToGain(voice->volume);
        const float to[2] = {gain * line[0], gain * line[1]};
        // With no known gain, as in the first block after Play, the ramp is flat at the target.
        // Otherwise it runs from the last block's end gain to the new one, for example from 0.1 to
        // 1.0 across 1024 frames.
        const float from[2] = {voice->gainKnown ? voice->gain[0] : to[0],
                               voice->gainKnown ? voice->gain[1] : to[1]};
        MixVoiceFrames(*voice, StepOf(*voice), stereo, frames, from, to);
        voice->gain[0] = to[0];
        voice->gain[1] = to[1];
        voice->gainKnown = true;
    }

    // Stop fades: the volume steps once per whole millisecond of rendered audio.
    for (auto& tail : m_Tails) {
        std::uint32_t done = 0;
        while (done < frames && tail->playing) {
            const std::uint64_t rendered = tail->fadeFrames;
            // This is the fade time already rendered: at 44100 Hz, 441 frames is 10 ms.
            const std::uint32_t ms = static_cast<std::uint32_t>(rendered * 1000 / m_OutputRate);
            if (ms >= kStopFadeMs) {
                tail->playing = false;
                break;
            }
            // The first frame that belongs to the next millisecond.
            const std::uint64_t nextMsFrame = ((ms + 1) * static_cast<std::uint64_t>(m_OutputRate) + 999) / 1000;
            // A run stops at the next millisecond or the block end, so each run has one flat gain,
            // and the next block resumes mid-millisecond.
            const std::uint32_t run = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(nextMsFrame - rendered, frames - done));
            const float gain = VolumeToGain(FadeVolumeAt(tail->volume, ms));
            const float g[2] = {gain * line[0], gain * line[1]};
            MixVoiceFrames(*tail, StepOf(*tail), stereo + 2 * done, run, g, g);
            tail->fadeFrames += run;
            done += run;
        }
    }
    m_Tails.erase(std::remove_if(m_Tails.begin(), m_Tails.end(), [](const auto& t) { return !t->playing; }),
                  m_Tails.end());
}

void SoundMixer::Advance(std::uint32_t frames)
{
    {
        std::lock_guard lock(m_Lock);
        AdvanceLocked(frames);
    }
    SkipSources(frames);
}

void SoundMixer::AdvanceLocked(std::uint64_t frames)
{
    for (MixVoice* voice : m_Voices)
        if (voice->playing)
            SkipVoiceFrames(*voice, StepOf(*voice), frames);
    // The fade length in output frames is rounded up: 25 ms at 44100 Hz is 1103 frames (1102.5).
    const std::uint64_t fadeFrames = (static_cast<std::uint64_t>(kStopFadeMs) * m_OutputRate + 999) / 1000;
    for (auto& tail : m_Tails) {
        tail->fadeFrames = static_cast<std::uint32_t>(std::min<std::uint64_t>(tail->fadeFrames + frames, fadeFrames));
        SkipVoiceFrames(*tail, StepOf(*tail), frames);
        if (tail->fadeFrames >= fadeFrames)
            tail->playing = false;
    }
    m_Tails.erase(std::remove_if(m_Tails.begin(), m_Tails.end(), [](const auto& t) { return !t->playing; }),
                  m_Tails.end());
}

void SoundMixer::SetFreeRunning(bool on)
{
    std::lock_guard lock(m_Lock);
    m_FreeRunning = on;
    m_LastPumpMs = ClockNowMs();
    m_PumpRemainder = 0;
}

void SoundMixer::Pump()
{
    Guard guard(*this);
}

void SoundMixer::PumpLocked()
{
    if (!m_FreeRunning)
        return;
    const std::uint32_t now = ClockNowMs();
    const std::uint32_t elapsed = now - m_LastPumpMs;  // unsigned: right across the wrap
    m_LastPumpMs = now;
    // The sub-frame remainder carries to the next pump: at 44100 Hz, 1 ms gives 44 frames with 100
    // left over, so ten 1 ms pumps give 441 frames.
    const std::uint64_t scaled = static_cast<std::uint64_t>(elapsed) * m_OutputRate + m_PumpRemainder;
    const std::uint64_t frames = scaled / 1000;
    m_PumpRemainder = scaled % 1000;
    if (frames == 0)
        return;
    AdvanceLocked(frames);
    // Sources are not rendered here while m_Lock is held; the guard renders them after unlocking.
    m_SourceFramesOwed += frames;
}

void SoundMixer::AddSource(IMixerSource* source, int line)
{
    {
        std::lock_guard lock(m_SourceLock);
        m_Sources.push_back({source, line});
    }
    Wake();
}

void SoundMixer::RemoveSource(IMixerSource* source)
{
    std::lock_guard lock(m_SourceLock);
    m_Sources.erase(std::remove_if(m_Sources.begin(), m_Sources.end(),
                                   [source](const SourceEntry& e) { return e.source == source; }),
                    m_Sources.end());
}

void SoundMixer::RenderSources(float* stereo, std::uint32_t frames)
{
    std::lock_guard lock(m_SourceLock);
    if (m_Sources.empty() || frames == 0)
        return;
    m_SourceScratch.resize(2 * static_cast<std::size_t>(frames));
    for (const SourceEntry& entry : m_Sources) {
        entry.source->Render(m_SourceScratch.data(), frames, m_OutputRate);
        // A null target still runs each source, so it moves on in time and can notice its own end,
        // then drops the samples.
        if (!stereo)
            continue;
        float gain[2];
        for (int c = 0; c < 2; ++c)
            gain[c] = MixerLineGain(kMixerLineMaster, c) * MixerLineGain(entry.line, c);
        for (std::uint32_t i = 0; i < frames; ++i) {
            stereo[2 * i] += m_SourceScratch[2 * i] * gain[0];
            stereo[2 * i + 1] += m_SourceScratch[2 * i + 1] * gain[1];
        }
    }
}

void SoundMixer::SkipSources(std::uint64_t frames)
{
    constexpr std::uint32_t kChunk = 4096;
    {
        std::lock_guard lock(m_SourceLock);
        if (m_Sources.empty())
            return;
    }
    while (frames > 0) {
        // Chunks bound the scratch block: a 1 s skip at 44100 Hz is ten chunks of 4096 and one of
        // 3140, each taking m_SourceLock afresh.
        const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, kChunk));
        RenderSources(nullptr, n);
        frames -= n;
    }
}

std::size_t SoundMixer::PlayingVoiceCount() const
{
    std::lock_guard lock(m_Lock);
    return static_cast<std::size_t>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [](const MixVoice* v) { return v->playing; }));
}

void SoundMixer::SetWakeHook(std::function<void()> hook)
{
    std::lock_guard lock(m_WakeLock);
    m_WakeHook = std::move(hook);
}

void SoundMixer::Wake()
{
    std::lock_guard lock(m_WakeLock);
    // The hook runs under m_WakeLock, so SetWakeHook(nullptr) waits for a running wake to return.
    if (m_WakeHook)
        m_WakeHook();
}

bool SoundMixer::IsSilent() const
{
    {
        std::lock_guard lock(m_Lock);
        if (!m_Tails.empty() || std::any_of(m_Voices.begin(), m_Voices.end(), [](const MixVoice* v) { return v->playing; }))
            return false;
    }
    std::lock_guard lock(m_SourceLock);
    return m_Sources.empty();
}

std::size_t SoundMixer::FadingTailCount() const
{
    std::lock_guard lock(m_Lock);
    return m_Tails.size();
}
