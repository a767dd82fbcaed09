#pragma once
// The voice player as the script engine uses it; like the music player, for voices.
// Play skips a voice whose character the voice switch (VoiceSwitchFlags) silences.
#include <string>

class QVoicePlayer {
public:
    virtual ~QVoicePlayer() = default;

    virtual void Prepare(const std::string& name) = 0;
    virtual void Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual void FadeOut(int ms) = 0;
    virtual void SetWaitTime(int ms) = 0;
    virtual void WaitForEnd(int ms) = 0;
    virtual bool IsWaiting() = 0;
    // Whether the current sound plays.
    virtual bool IsPlaying() = 0;
};
