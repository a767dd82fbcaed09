#pragma once
// The four mixer lines as the game sets them: volume (0 ... 0xFFFF) with a balance
// (-0x7FFF ... 0x8000; negative lowers the first channel, positive the second) and mute.
// The lines are the sound output's own stages (platform/audio/MixerLines.h), which last for
// the process; the host's mixer is never touched. Opening keeps each line's settings and
// closing puts them back, so the game leaves the lines as it found them.
#include <cstdint>

#include "platform/audio/MixerLines.h"

class CAudioMixer {
public:
    static constexpr int kLineCount = kMixerLineCount;

    CAudioMixer();   // opens
    virtual ~CAudioMixer();
    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;

    // 0 (every line is there); keeps the lines' settings.
    int Open();
    // Puts every line's kept volume and mute back; 0.
    int Close();
    bool IsOpened() const { return m_Opened; }

    // Volume above 0xFFFF becomes 0xFFFF; the balance is clamped. -1 for a line that does
    // not exist (or a closed mixer), else 0.
    int SetVolume(int line, std::uint32_t volume, int balance);
    int GetVolume(int line, int& volume, int& balance);
    // The kept volume's larger channel x factor, at the kept balance + offset.
    int ScaleVolume(int line, double factor, int balanceOffset);
    // 1 closed, 2 no such line, else the kept volume goes back: 0.
    int RestoreVolume(int line);
    // The current settings become the kept ones: 0, 1 when closed.
    int SaveVolumes();
    int SaveMutes();
    int SetMute(int line, bool mute);
    int GetMute(int line, bool& mute);
    int RestoreMute(int line);

private:
    // Logs and fails for a closed mixer or a line that does not exist.
    bool SelectLine(int line);

    struct KeptLine {
        std::uint16_t left = 0xFFFF;
        std::uint16_t right = 0xFFFF;
        bool mute = false;
    };
    KeptLine m_Kept[kLineCount];
    bool m_IsOpen = false;
    bool m_Opened = false;   // the constructor's Open succeeded
};
