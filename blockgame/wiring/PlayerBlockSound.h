#pragma once
// The block game's music and sound effects on the game's global players (nothing while a
// player is not installed).
#include "blockgame/links/BlockSound.h"

class CPlayerBlockSound : public IBlockSound {
public:
    void StopMusic() override;
    void PrepareMusic(const std::string& name) override;
    void PlayMusic(bool loop) override;
    void FadeOutMusic(int ms) override;
    void SetMusicFadeTime(int ms) override;
    void LoadEffects(const std::string& definition) override;
    void ClearEffects() override;
    void PlayEffect(int n) override;
    void StopEffect(int n) override;
    bool IsEffectPlaying(int n) override;
};
