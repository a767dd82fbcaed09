#pragma once
// A software sound device: buffers of PCM that play once or looping at their own frequency
// and volume, mixed on demand (Render) into float stereo at the output rate. A back end pulls
// it (SoundOutput.h); nothing here knows SDL.
//
// One short lock guards the buffer list, the cursors, the gains and the buffers' bytes.
// Render holds it while it mixes the buffers; a buffer call holds it for a few field writes
// or one copy. It is never held while a caller decodes or waits: data is decoded into the
// caller's own memory and copied in with SoundBuffer::Write.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/WaveFormat.h"

struct MixVoice;
class SoundMixer;

// A generator mixed into one mixer line (the synthesizer, CD audio). Render writes frames of
// float stereo at rate into stereo (overwriting it); it runs on the thread that renders.
class IMixerSource {
public:
    virtual ~IMixerSource() = default;
    virtual void Render(float* stereo, std::uint32_t frames, std::uint32_t rate) = 0;
};

// Volumes are hundredths of a decibel, from this (silence) to 0 (full).
constexpr int kSilentVolume = -10000;

// The fade a stopped buffer plays out: for kStopFadeMs of rendered audio after StopWithFade
// the voice goes on at volume v - ((v + 10000) / kStopFadeMs) x t (t in whole milliseconds,
// v its volume when stopped), then falls silent.
constexpr std::uint32_t kStopFadeMs = 25;

// Volume in hundredths of a decibel (-10000 silent, 0 full) as a linear gain.
float VolumeToGain(int volume);

// One buffer of the device: a block of PCM with its own play cursor, loop flag, volume and
// frequency. Duplicates share the bytes and have their own state. Thread-safe.
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Starts (or keeps) playing from the play cursor, once or looping.
    void Play(bool loop);
    // Stops where it stands.
    void Stop();
    // Stops at once; the mixer plays the next kStopFadeMs of it on a falling volume. The play
    // cursor stays where it stood.
    void StopWithFade();
    bool IsPlaying() const;
    bool IsLooping() const;

    // Byte offsets of the next frame to play and of the first byte that may be written
    // (both on whole frames).
    void GetCursors(std::uint32_t& play, std::uint32_t& write) const;
    // Moves the play cursor to the frame holding the byte; false (nothing moves) past the end.
    bool SetPlayCursor(std::uint32_t bytes);

    // Hundredths of a decibel, -10000 ... 0; false (unchanged) outside.
    bool SetVolume(int volume);
    int GetVolume() const;
    // Hz, kMinBufferFrequency ... kMaxBufferFrequency, or 0 for the format's own rate; false
    // (unchanged) otherwise.
    bool SetFrequency(std::uint32_t hz);
    std::uint32_t GetFrequency() const;

    const WAVEFORMATEX& Format() const;
    std::uint32_t Size() const;

    // Copies bytes in at offset (modulo the size, wrapping past the end). count <= Size().
    void Write(std::uint32_t offset, const void* bytes, std::uint32_t count);
    // Writes silence the same way (0x80 for 8-bit data, else 0).
    void WriteSilence(std::uint32_t offset, std::uint32_t count);

    // A new buffer on the same bytes: same format, volume and frequency, stopped at 0.
    std::unique_ptr<SoundBuffer> Duplicate() const;

private:
    friend class SoundMixer;
    SoundBuffer(std::shared_ptr<SoundMixer> mixer, std::unique_ptr<MixVoice> voice);

    std::shared_ptr<SoundMixer> m_Mixer;
    std::unique_ptr<MixVoice> m_Voice;
};

class SoundMixer : public std::enable_shared_from_this<SoundMixer> {
public:
    // Use std::make_shared: buffers keep the mixer alive.
    explicit SoundMixer(std::uint32_t outputRate);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    enum CreateResult : int { kCreated = 0, kBadFormat = 1, kBadSize = 2 };
    // A stopped, silence-filled buffer (IsPlayablePcmFormat, kMinBufferBytes ... kMaxBufferBytes);
    // null with the reason in result otherwise.
    std::unique_ptr<SoundBuffer> CreateBuffer(const WAVEFORMATEX& format, std::uint32_t bytes,
                                              int* result = nullptr);

    // Mixes the next frames into stereo (2 floats a frame, overwritten) and moves every
    // playing buffer on. Volume changes ramp across the call.
    void Render(float* stereo, std::uint32_t frames);
    // Moves everything on by frames without producing sound (the null output).
    void Advance(std::uint32_t frames);
    // While set, every buffer call first moves the mixer on by the engine clock's time since
    // the last call (the null output: time passes with no device pulling).
    void SetFreeRunning(bool on);
    // Brings a free-running mixer up to the clock's now, rendering what the sources owe (a
    // source that ends, such as a song, notices it); nothing for a pulled mixer.
    void Pump();

    std::uint32_t OutputRate() const { return m_OutputRate; }

    // Sources are rendered after the buffers, each through master x its line.
    void AddSource(IMixerSource* source, int line);
    void RemoveSource(IMixerSource* source);

    // Runs (outside the mixer's locks, on the caller's thread) whenever a buffer is asked to
    // play or a source is added, so that an output whose device sleeps while nothing sounds
    // wakes it before the sound is due. Null removes it (waiting for a wake that runs).
    void SetWakeHook(std::function<void()> hook);
    // Nothing to render: no buffer playing, no stop fade sounding, no source.
    bool IsSilent() const;

    // Buffers playing, and stop fades still sounding (tests).
    std::size_t PlayingVoiceCount() const;
    std::size_t FadingTailCount() const;

private:
    friend class SoundBuffer;
    class Guard;

    void Wake();
    void PumpLocked();
    void AdvanceLocked(std::uint64_t frames);
    void MixLocked(float* stereo, std::uint32_t frames);
    // Renders every source and adds it into stereo through its line (null: rendered and dropped).
    void RenderSources(float* stereo, std::uint32_t frames);
    void SkipSources(std::uint64_t frames);
    std::uint64_t StepOf(const MixVoice& voice) const;

    const std::uint32_t m_OutputRate;
    mutable std::mutex m_Lock;
    std::vector<MixVoice*> m_Voices;                  // every live buffer's voice
    std::vector<std::unique_ptr<MixVoice>> m_Tails;   // stop fades
    bool m_FreeRunning = false;
    std::uint32_t m_LastPumpMs = 0;
    std::uint64_t m_PumpRemainder = 0;   // ms x rate not yet turned into frames
    std::uint64_t m_SourceFramesOwed = 0; // frames a pump moved the buffers on, still due to sources

    mutable std::mutex m_SourceLock;             // the source list; taken after m_Lock, never inside it
    struct SourceEntry {
        IMixerSource* source;
        int line;
    };
    std::vector<SourceEntry> m_Sources;
    std::vector<float> m_SourceScratch;
    std::mutex m_WakeLock;               // the hook; taken outside the other locks
    std::function<void()> m_WakeHook;
};
