#pragma once
// Fades mixer lines out (the music player's CD and MIDI lines): each line goes linearly in
// mixer value from its kept volume to 0 over the fade's milliseconds, stepped once per turn
// of the message pump; Reset puts the kept volume back. Owns the mixer. Primary thread.
#include "foundation/app/IdleHandler.h"
#include "foundation/threads/TickTimer.h"
#include "sound/mixer/AudioMixer.h"

class CMixerLineFader : public CIdleHandler {
public:
    ~CMixerLineFader() override;

    // Ends the line's fade and gives it back its kept volume; 0.
    int Reset(int line);
    // A fade of 0 ms (or with no mixer) is done at once.
    void StartFadeOut(int line, int ms);
    bool IsFading(int line) const;
    void OnIdle() override;

    CAudioMixer& GetMixer() { return m_Mixer; }

private:
    struct Fade {
        CTickTimer timer;
        int duration = 0;   // ms
        bool fading = false;
    };
    CAudioMixer m_Mixer;
    Fade m_Fades[CAudioMixer::kLineCount];
};
