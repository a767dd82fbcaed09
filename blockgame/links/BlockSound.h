#pragma once
// The game's music and sound-effect players as the block game uses them.
#include <string>

class IBlockSound {
public:
    virtual ~IBlockSound() = default;

    // Music: ":" and a number is a CD-audio track, else a music file.
    virtual void StopMusic() = 0;
    virtual void PrepareMusic(const std::string& name) = 0;
    virtual void PlayMusic(bool loop) = 0;
    // Negative ms: the player's kept fade time.
    virtual void FadeOutMusic(int ms) = 0;
    // The fade time kept for FadeOutMusic(-1), in milliseconds.
    virtual void SetMusicFadeTime(int ms) = 0;

    // The global sound-effect player: a ".qse" definition, effects by number.
    virtual void LoadEffects(const std::string& definition) = 0;
    virtual void ClearEffects() = 0;
    virtual void PlayEffect(int n) = 0;
    virtual void StopEffect(int n) = 0;
    virtual bool IsEffectPlaying(int n) = 0;
};
