#pragma once
// The sequencer player: a Standard MIDI file held in memory and played by the process's
// synthesizer into the mixer's synth line (so its volume is that line's). The file is read
// by Open, which also starts the process's synthesizer loading in the background; the
// sequencer is opened (waiting for that load) on the first Play or Replay. The end of the song reaches
// this player as a window message (the player is a hook of the main window): a looping
// player starts again from 0, any other stops.
//
// Positions and lengths are milliseconds, from the file's own tempo map. Primary thread.
#include <memory>

#include "foundation/files/DataFile.h"
#include "foundation/window/WindowHook.h"
#include "sound/common/PlayEndNotice.h"
#include "sound/device/SoundPlayer.h"
#include "sound/midi/MidiTempoMap.h"

class MidiSequencer;
class SoundMixer;

class CMIDIOutputMCI : public ISoundPlayer, public IWindowHook {
public:
    CMIDIOutputMCI();
    ~CMIDIOutputMCI() override;
    CMIDIOutputMCI(const CMIDIOutputMCI&) = delete;
    CMIDIOutputMCI& operator=(const CMIDIOutputMCI&) = delete;

    // 0, or 1 (logged) when the file cannot be read.
    int Open(const char* name) override;
    // 0; 1 is kept for a device that cannot be closed, which does not happen here.
    int Close() override;
    // From 0: 0; 1 the sequencer does not open; 2 it does not start.
    int Play() override;
    // Resumes after as many Replays as there were Stops/Pauses: 0; 1 no sequencer; 2 no start.
    int Replay() override;
    // Keeps the position for Replay: 0; 1 no sequencer.
    int Stop() override;
    int Pause() override { return Stop(); }
    bool IsPlay() override;
    bool IsLoopPlay() override { return m_Loop; }
    int SetLoopPlay(bool loop) override
    {
        m_Loop = loop;
        return 0;
    }
    // -1 without a sequencer.
    int GetCurrentPos() override;
    // -1 without a sequencer or outside the song (logged); a playing song goes on from there.
    int SetCurrentPos(int ms) override;
    int GetLength() override;
    // MIDI volume is the synth line's (the music player fades that line).
    int SetVolume(int) override { return -1; }
    int GetVolume() override { return 0; }

    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) override;

private:
    bool OpenDevice();
    void CloseDevice();
    // Starts the sequencer at ms with a new end notice.
    bool StartAt(int ms);
    // A free-running mixer (no sound card) is brought up to now, so the song moves on.
    void PumpMixer();

    CDataFile m_File;   // the whole file, from Open to Close
    bool m_HasFile = false;
    CMidiTempoMap m_Tempo;
    std::unique_ptr<MidiSequencer> m_Device;
    SoundMixer* m_Mixer = nullptr;   // the sound device's, while the sequencer is open
    CPlayEndNotice m_Notice;
    int m_PausedPos = 0;   // ms
    int m_PauseCount = 0;
    bool m_Loop = false;
    bool m_Playing = false;
};
