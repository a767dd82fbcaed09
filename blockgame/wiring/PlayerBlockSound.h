#pragma once
// The block game's music and sound effects on the game's music and effect players, which the
// game core hands in and which outlive this object.
#include "blockgame/links/BlockSound.h"

class QBgmPlayer;
class QSoundEffectPlayer;

class CPlayerBlockSound : public IBlockSound {
public:
    CPlayerBlockSound(QBgmPlayer& music, QSoundEffectPlayer& effects) : m_Music(music), m_Effects(effects) {}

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

private:
    QBgmPlayer& m_Music;
    QSoundEffectPlayer& m_Effects;
};
