#pragma once
// What the script runner calls of the music player and of the voice player (QBgmPlayer and
// QVoicePlayer implement it); both have the same operations. Their frame steps clear the
// waits when they are over. The voice player's Play skips a voice whose character the voice
// switch (VoiceSwitchFlags) silences.
#include <string>

class IMusicPlayerLink {
public:
    virtual ~IMusicPlayerLink() = default;

    // Music: ":" and 1-3 digits is a CD-audio track; otherwise the kind comes from the extension.
    // False when nothing could be prepared.
    virtual bool Prepare(const std::string& name) = 0;
    // Starts the prepared sound (or the current one again) and restarts the player's timer;
    // false when it did not start.
    virtual bool Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual void FadeOut(int ms) = 0;   // stops when the fade ends
    // Whether the current sound plays.
    virtual bool IsPlaying() = 0;

    // Holds until ms have passed on the timer started by the last Play.
    virtual void SetWaitTime(int ms) = 0;
    // While a sound plays, holds until it ends; with none playing, the timed wait of ms.
    virtual void WaitForEnd(int ms) = 0;
    virtual bool IsWaiting() = 0;
};
