#pragma once
// A sound-effect player as the script engine uses it (the game's own one).
#include <string>

class QSoundEffectPlayer {
public:
    virtual ~QSoundEffectPlayer() = default;

    // A sound-effect definition or a single sound file.
    virtual void Load(const std::string& name) = 0;
    virtual void Play(int n) = 0;
    virtual void PlayLoop(int n) = 0;
    virtual void Stop(int n) = 0;
    virtual void FadeOut(int n, int ms) = 0;
};
