#pragma once
// The music player as the script engine uses it. Its frame step clears the waits when
// they are over.
#include <string>

class QBgmPlayer {
public:
    virtual ~QBgmPlayer() = default;

    // ":" and 1-3 digits is a CD-audio track; otherwise the kind comes from the extension.
    virtual void Prepare(const std::string& name) = 0;
    // Starts the prepared music and restarts the player's timer.
    virtual void Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual void FadeOut(int ms) = 0;   // stops when the fade ends
    virtual bool IsPlaying() = 0;

    // Holds until ms have passed on the timer started by the last Play.
    virtual void SetWaitTime(int ms) = 0;
    // While music plays, holds until it ends; with none playing, the timed wait of ms.
    virtual void WaitForEnd(int ms) = 0;
    virtual bool IsWaiting() = 0;
};
