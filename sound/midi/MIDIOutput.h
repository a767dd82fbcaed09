#pragma once
// The music player's MIDI player: forwards every operation to the implementation chosen once
// per process, by the first MIDI player made. When a General MIDI sound font is installed it
// is the sequencer player (CMIDIOutputMCI), else the null player (CNullMIDIOutput). The
// synthesizer itself starts only when a MIDI file is first opened, so a game that plays no
// MIDI never loads it.
#include <memory>

#include "sound/device/SoundPlayer.h"

class CMIDIOutput : public ISoundPlayer {
public:
    CMIDIOutput();
    ~CMIDIOutput() override;
    CMIDIOutput(const CMIDIOutput&) = delete;
    CMIDIOutput& operator=(const CMIDIOutput&) = delete;

    int Open(const char* name) override { return Impl().Open(name); }
    int Close() override { return Impl().Close(); }
    int Play() override { return Impl().Play(); }
    int Replay() override { return Impl().Replay(); }
    int Stop() override { return Impl().Stop(); }
    int Pause() override { return Impl().Pause(); }
    bool IsPlay() override { return Impl().IsPlay(); }
    bool IsLoopPlay() override { return Impl().IsLoopPlay(); }
    int SetLoopPlay(bool loop) override { return Impl().SetLoopPlay(loop); }
    int GetCurrentPos() override { return Impl().GetCurrentPos(); }
    int SetCurrentPos(int ms) override { return Impl().SetCurrentPos(ms); }
    int GetLength() override { return Impl().GetLength(); }
    int SetVolume(int volume) override { return Impl().SetVolume(volume); }
    int GetVolume() override { return Impl().GetVolume(); }

    // The implementation kinds.
    static constexpr int kKindNull = 0;
    static constexpr int kKindSequencer = 2;
    // The kind the probe chose.
    static int GetKind();

private:
    // The implementation, made on first use (a sequencer player hooks the main window then).
    ISoundPlayer& Impl();

    std::unique_ptr<ISoundPlayer> m_Impl;
};
