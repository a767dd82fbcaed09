#pragma once
// The MIDI player of a machine without a synthesizer: plays nothing, knows no length or
// position, and reports silence.
#include "sound/device/SoundPlayer.h"

class CNullMIDIOutput : public ISoundPlayer {
public:
    int Open(const char*) override { return 0; }
    int Close() override { return 0; }
    int Play() override { return 0; }
    int Replay() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    bool IsPlay() override { return false; }
    bool IsLoopPlay() override { return m_Loop; }
    int SetLoopPlay(bool loop) override
    {
        m_Loop = loop;
        return 0;
    }
    int GetCurrentPos() override { return -1; }
    int SetCurrentPos(int) override { return -1; }
    int GetLength() override { return -1; }
    int SetVolume(int) override { return -1; }
    int GetVolume() override { return -10000; }

private:
    bool m_Loop = false;
};
