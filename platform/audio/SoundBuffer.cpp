// A buffer's calls: each takes the mixer lock for a few field writes or one copy.
#include <algorithm>
#include <cstring>

#include "platform/audio/MixVoice.h"
#include "platform/audio/MixerGuard.h"
#include "platform/audio/SoundMixer.h"

// Lists the voice under the mixer lock so the next render sees it. The buffer keeps owning the
// voice, and the mixer holds only the raw pointer.
SoundBuffer::SoundBuffer(std::shared_ptr<SoundMixer> mixer, std::unique_ptr<MixVoice> voice)
    : m_Mixer(std::move(mixer)), m_Voice(std::move(voice))
{
    std::lock_guard lock(m_Mixer->m_Lock);
    m_Mixer->m_Voices.push_back(m_Voice.get());
}

SoundBuffer::~SoundBuffer()
{
    // Unlisting under the lock means a render on another thread either finishes with the voice
    // first or never sees it again.
    std::lock_guard lock(m_Mixer->m_Lock);
    auto& voices = m_Mixer->m_Voices;
    voices.erase(std::remove(voices.begin(), voices.end(), m_Voice.get()), voices.end());
}

void SoundBuffer::Play(bool loop)
{
    {
        SoundMixer::Guard guard(*m_Mixer);
        // Restarting a stopped buffer clears the gain history, so the mix starts flat at the
        // target gain instead of ramping from where the last run ended; a call on a buffer already
        // playing keeps its ramp.
        if (!m_Voice->playing)
            m_Voice->gainKnown = false;  // a start is not a volume change: no ramp
        m_Voice->playing = true;
        m_Voice->looping = loop;
    }
    // Runs after the guard is gone, so the wake hook, which may open the device, runs without the
    // mixer lock.
    m_Mixer->Wake();
}

void SoundBuffer::Stop()
{
    SoundMixer::Guard guard(*m_Mixer);
    m_Voice->playing = false;
}

void SoundBuffer::StopWithFade()
{
    SoundMixer::Guard guard(*m_Mixer);
    if (!m_Voice->playing)
        return;
    // The copy shares the pcm and takes the cursor, volume and gains, so the tail plays on from
    // the same frame while this buffer stays stopped there.
    auto tail = std::make_unique<MixVoice>(*m_Voice);
    tail->fadeFrames = 0;
    m_Mixer->m_Tails.push_back(std::move(tail));
    m_Voice->playing = false;
}

bool SoundBuffer::IsPlaying() const
{
    SoundMixer::Guard guard(*m_Mixer);
    return m_Voice->playing;
}

bool SoundBuffer::IsLooping() const
{
    SoundMixer::Guard guard(*m_Mixer);
    return m_Voice->looping;
}

void SoundBuffer::GetCursors(std::uint32_t& play, std::uint32_t& write) const
{
    SoundMixer::Guard guard(*m_Mixer);
    // The frame index is the integer half of the 32.32 position: 10.5 frames with nBlockAlign 4
    // gives byte 40.
    play = static_cast<std::uint32_t>(m_Voice->position >> 32) * m_Voice->format.nBlockAlign;
    // Writes are copied in under the lock, so the next frame to play is the first one that
    // may be written.
    write = play;
}

bool SoundBuffer::SetPlayCursor(std::uint32_t bytes)
{
    SoundMixer::Guard guard(*m_Mixer);
    // Rounds down to a whole frame and clears the fraction: byte 41 with nBlockAlign 4 is frame
    // 10.
    const std::uint32_t frame = bytes / m_Voice->format.nBlockAlign;
    if (frame >= m_Voice->frames)
        return false;
    m_Voice->position = static_cast<std::uint64_t>(frame) << 32;
    return true;
}

bool SoundBuffer::SetVolume(int volume)
{
    // A rejected value takes no lock and moves nothing on.
    if (volume < kSilentVolume || volume > 0)
        return false;
    SoundMixer::Guard guard(*m_Mixer);
    m_Voice->volume = volume;
    return true;
}

int SoundBuffer::GetVolume() const
{
    SoundMixer::Guard guard(*m_Mixer);
    return m_Voice->volume;
}

bool SoundBuffer::SetFrequency(std::uint32_t hz)
{
    if (hz != 0 && (hz < kMinBufferFrequency || hz > kMaxBufferFrequency))
        return false;
    SoundMixer::Guard guard(*m_Mixer);
    m_Voice->frequency = hz == 0 ? m_Voice->format.nSamplesPerSec : hz;
    return true;
}

std::uint32_t SoundBuffer::GetFrequency() const
{
    SoundMixer::Guard guard(*m_Mixer);
    return m_Voice->frequency;
}

const WAVEFORMATEX& SoundBuffer::Format() const
{
    return m_Voice->format;  // fixed at creation
}

std::uint32_t SoundBuffer::Size() const
{
    return static_cast<std::uint32_t>(m_Voice->pcm->size());  // fixed at creation
}

void SoundBuffer::Write(std::uint32_t offset, const void* bytes, std::uint32_t count)
{
    auto& pcm = *m_Voice->pcm;
    const std::uint32_t size = static_cast<std::uint32_t>(pcm.size());
    // With size 100, offset 250 and count 80, the offset becomes 50, 50 bytes go there and 30 go
    // at the start; the clamp keeps the wrap to one pass.
    count = std::min(count, size);
    offset %= size;
    const std::uint32_t first = std::min(count, size - offset);
    // Only the copies run under the lock; the bounds use the size, which never changes after
    // creation.
    SoundMixer::Guard guard(*m_Mixer);
    std::memcpy(pcm.data() + offset, bytes, first);
    std::memcpy(pcm.data(), static_cast<const std::uint8_t*>(bytes) + first, count - first);
}

void SoundBuffer::WriteSilence(std::uint32_t offset, std::uint32_t count)
{
    auto& pcm = *m_Voice->pcm;
    const std::uint32_t size = static_cast<std::uint32_t>(pcm.size());
    count = std::min(count, size);
    offset %= size;
    const std::uint32_t first = std::min(count, size - offset);
    const std::uint8_t silence = SilenceByte(m_Voice->format);
    SoundMixer::Guard guard(*m_Mixer);
    std::memset(pcm.data() + offset, silence, first);
    std::memset(pcm.data(), silence, count - first);
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const
{
    // Only the bytes, format, frame count, frequency and volume carry over; the cursor, flags and
    // gain history start fresh.
    auto voice = std::make_unique<MixVoice>();
    {
        SoundMixer::Guard guard(*m_Mixer);
        voice->pcm = m_Voice->pcm;
        voice->format = m_Voice->format;
        voice->frames = m_Voice->frames;
        voice->frequency = m_Voice->frequency;
        voice->volume = m_Voice->volume;
    }
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(m_Mixer, std::move(voice)));
}
