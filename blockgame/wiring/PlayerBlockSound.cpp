/*
 * Forwards each music and effect call one to one to the players held by reference. It keeps no
 * state of its own.
 */
#include "blockgame/wiring/PlayerBlockSound.h"

#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"

void CPlayerBlockSound::StopMusic() { m_Music.Stop(); }
void CPlayerBlockSound::PrepareMusic(const std::string& name) { m_Music.Prepare(name); }
void CPlayerBlockSound::PlayMusic(bool loop) { m_Music.Play(loop); }
void CPlayerBlockSound::FadeOutMusic(int ms) { m_Music.FadeOut(ms); }
// No player method is called: the value is written straight into the player's m_FadeSpeed field.
void CPlayerBlockSound::SetMusicFadeTime(int ms) { m_Music.m_FadeSpeed = ms; }

void CPlayerBlockSound::LoadEffects(const std::string& definition) { m_Effects.Load(definition); }
void CPlayerBlockSound::ClearEffects() { m_Effects.Clear(); }
void CPlayerBlockSound::PlayEffect(int n) { m_Effects.Play(n); }
void CPlayerBlockSound::StopEffect(int n) { m_Effects.Stop(n); }
bool CPlayerBlockSound::IsEffectPlaying(int n) { return m_Effects.IsPlaying(n); }
