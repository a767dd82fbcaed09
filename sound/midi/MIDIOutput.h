#pragma once
// The music player's MIDI player: forwards every operation to the implementation chosen once
// per process by the first MIDI player made. When the synthesizer starts with its sound font
// it is the sequencer player (CMIDIOutputMCI), else the null player (CNullMIDIOutput).
#include <memory>

#include "sound/device/SoundPlayer.h"

class CMIDIOutput : public ISoundPlayer {
public:
    CMIDIOutput();
    ~CMIDIOutput() override;
    CMIDIOutput(const CMIDIOutput&) = delete;
    CMIDIOutput& operator=(const CMIDIOutput&) = delete;

    int Open(const char* name) override { return m_Impl->Open(name); }
    int Close() override { return m_Impl->Close(); }
    int Play() override { return m_Impl->Play(); }
    int Replay() override { return m_Impl->Replay(); }
    int Stop() override { return m_Impl->Stop(); }
    int Pause() override { return m_Impl->Pause(); }
    bool IsPlay() override { return m_Impl->IsPlay(); }
    bool IsLoopPlay() override { return m_Impl->IsLoopPlay(); }
    int SetLoopPlay(bool loop) override { return m_Impl->SetLoopPlay(loop); }
    int GetCurrentPos() override { return m_Impl->GetCurrentPos(); }
    int SetCurrentPos(int ms) override { return m_Impl->SetCurrentPos(ms); }
    int GetLength() override { return m_Impl->GetLength(); }
    int SetVolume(int volume) override { return m_Impl->SetVolume(volume); }
    int GetVolume() override { return m_Impl->GetVolume(); }

    // The implementation kinds.
    static constexpr int kKindNull = 0;
    static constexpr int kKindSequencer = 2;
    // The kind the probe chose (it runs with the first MIDI player).
    static int GetKind();

private:
    std::unique_ptr<ISoundPlayer> m_Impl;
};
