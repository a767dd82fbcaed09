#include "blockgame/wiring/PlayerBlockSound.h"

#include "sound/players/BgmPlayer.h"
#include "sound/players/GlobalPlayers.h"
#include "sound/players/SoundEffectPlayer.h"

void CPlayerBlockSound::StopMusic()
{
    if (QBgmPlayer* music = GetBgmPlayer())
        music->Stop();
}

void CPlayerBlockSound::PrepareMusic(const std::string& name)
{
    if (QBgmPlayer* music = GetBgmPlayer())
        music->Prepare(name);
}

void CPlayerBlockSound::PlayMusic(bool loop)
{
    if (QBgmPlayer* music = GetBgmPlayer())
        music->Play(loop);
}

void CPlayerBlockSound::FadeOutMusic(int ms)
{
    if (QBgmPlayer* music = GetBgmPlayer())
        music->FadeOut(ms);
}

void CPlayerBlockSound::SetMusicFadeTime(int ms)
{
    if (QBgmPlayer* music = GetBgmPlayer())
        music->m_FadeSpeed = ms;
}

void CPlayerBlockSound::LoadEffects(const std::string& definition)
{
    if (QSoundEffectPlayer* effects = GetSoundEffectPlayer())
        effects->Load(definition);
}

void CPlayerBlockSound::ClearEffects()
{
    if (QSoundEffectPlayer* effects = GetSoundEffectPlayer())
        effects->Clear();
}

void CPlayerBlockSound::PlayEffect(int n)
{
    if (QSoundEffectPlayer* effects = GetSoundEffectPlayer())
        effects->Play(n);
}

void CPlayerBlockSound::StopEffect(int n)
{
    if (QSoundEffectPlayer* effects = GetSoundEffectPlayer())
        effects->Stop(n);
}

bool CPlayerBlockSound::IsEffectPlaying(int n)
{
    QSoundEffectPlayer* effects = GetSoundEffectPlayer();
    return effects && effects->IsPlaying(n);
}
