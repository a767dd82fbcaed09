#pragma once
// The MIDI sequencer: Standard MIDI files played by FluidSynth with the General MIDI sound font
// of Debian's timgm6mb-soundfont, rendered as a source of the mixer's synth line. The player's
// clock is the rendered samples, so the song moves exactly as fast as the mix is pulled.
//
// The process has one synthesizer. Loading FluidSynth and the sound font takes about a second
// of CPU and tens of megabytes, so nothing loads until a MIDI file is first opened:
// StartMidiSynth starts it in the background then, and the first Open of a sequencer waits
// for it. Like a system's sequencer device, one sequencer is open at a time.
//
// Positions are MIDI ticks: FluidSynth counts ticks, and the caller keeps the tempo map that
// turns them into milliseconds.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/SoundMixer.h"

// Whether a General MIDI sound font is installed (reads a few bytes; loads nothing).
bool HasMidiSoundFont();
// Whether StartMidiSynth has been called in this process.
bool IsMidiSynthStarting();
// Starts loading FluidSynth and the synthesizer with the sound font in the background (once
// per process; later calls only report). False, with the reason in failure, when there is no
// sound font; when FluidSynth itself does not start, Open fails later.
bool StartMidiSynth(std::string* failure = nullptr);
// Waits until the synthesizer has started (starting it when nobody has): true when
// FluidSynth runs with the sound font.
bool WaitMidiSynth();

class MidiSequencer : public IMixerSource {
public:
    // Opens the sequencer over a copy of a Standard MIDI file. Null when the synthesizer did
    // not start or another sequencer is open.
    static std::unique_ptr<MidiSequencer> Open(std::span<const std::uint8_t> file);
    ~MidiSequencer() override;
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Plays from tick until endTick. When endTick is reached the song stops and onEnd runs
    // once, on the thread that renders (never inside the sequencer's lock). False when the
    // synthesizer refuses the file.
    bool Play(std::uint32_t tick, std::uint32_t endTick, std::function<void()> onEnd);
    // Silences every note; the position stays. The end callback of the run is dropped.
    void Stop();
    // Moves a stopped sequencer's position.
    void Seek(std::uint32_t tick);
    bool IsPlaying() const;
    std::uint32_t GetTick() const;

    // Renders at the synthesizer's rate (kSoundOutputRate); other rates give silence.
    void Render(float* stereo, std::uint32_t frames, std::uint32_t rate) override;

private:
    struct State;
    explicit MidiSequencer(std::unique_ptr<State> state);

    std::unique_ptr<State> m_State;
};
