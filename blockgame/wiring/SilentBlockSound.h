/*
 * Every operation does nothing, and IsEffectPlaying always answers false, so any check for a
 * playing effect finds none.
 */
#pragma once
// The block game without music or sound effects.
#include "blockgame/links/BlockSound.h"

class CSilentBlockSound : public IBlockSound {
public:
    void StopMusic() override {}
    void PrepareMusic(const std::string&) override {}
    void PlayMusic(bool) override {}
    void FadeOutMusic(int) override {}
    void SetMusicFadeTime(int) override {}
    void LoadEffects(const std::string&) override {}
    void ClearEffects() override {}
    void PlayEffect(int) override {}
    void StopEffect(int) override {}
    bool IsEffectPlaying(int) override { return false; }
};
