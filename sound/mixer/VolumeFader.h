#pragma once
// Fades one sound (or every static sound, with no target) from its base volume to -10000,
// linearly in hundredths of a decibel over the fade's milliseconds, stepped once per turn of
// the message pump. The owner sets the target and the base volume before starting, and
// decides what to do when the fade has ended. Primary thread.
#include "foundation/app/IdleHandler.h"
#include "foundation/threads/TickTimer.h"
#include "sound/device/SoundPlayer.h"

class CVolumeFader : public CIdleHandler {
public:
    // Stops stepping and puts the base volume back (the target must still live).
    ~CVolumeFader() override;

    // Ends the fade and sets the base volume on the target; 0.
    int Reset();
    // A fade of 0 ms (or less) is done at once.
    void Start(int ms);
    bool IsFading() const { return m_Fading; }
    void OnIdle() override;

    void SetTarget(ISoundPlayer* target) { m_Target = target; }
    ISoundPlayer* GetTarget() const { return m_Target; }
    void SetBaseVolume(int volume) { m_BaseVolume = volume; }
    int GetBaseVolume() const { return m_BaseVolume; }

private:
    void Apply(int volume);

    CTickTimer m_Timer;
    int m_Duration = 0;   // ms
    bool m_Fading = false;
    ISoundPlayer* m_Target = nullptr;
    int m_BaseVolume = 0;
};
