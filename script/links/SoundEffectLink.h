#pragma once
// What the script runner calls of the game's sound-effect player (QSoundEffectPlayer
// implements it).
#include <string>

class ISoundEffectLink {
public:
    virtual ~ISoundEffectLink() = default;

    // A sound-effect definition or a single sound file.
    virtual void Load(const std::string& name) = 0;
    virtual void Play(int n) = 0;
    virtual void PlayLoop(int n) = 0;
    virtual void Stop(int n) = 0;
    virtual void FadeOut(int n, int ms) = 0;
};
