#pragma once
// The game's voice player: WAVE, Ogg Vorbis and MP3 voices loaded whole, a prepared one and
// the current one, started at the user's maximum voice volume. The voice switch silences
// the voices of a character: a voice whose file name begins with entry i of the project's
// voice-name list is skipped while flag i of VoiceSwitchFlags is 'E'. Primary thread.
#include <memory>
#include <string>

#include "foundation/serialize/SaveParticipant.h"
#include "script/links/MusicPlayerLink.h"
#include "sound/device/Sound.h"
#include "sound/mixer/VolumeFader.h"
#include "sound/players/PlayerWait.h"

class QSerialize;

class QVoicePlayer : public IMusicPlayerLink, public ISaveParticipant {
public:
    QVoicePlayer();
    ~QVoicePlayer() override;
    QVoicePlayer(const QVoicePlayer&) = delete;
    QVoicePlayer& operator=(const QVoicePlayer&) = delete;

    // Loads the voice as the prepared one: false for an empty name or a failed load; true and
    // nothing done while disabled.
    bool Prepare(const std::string& name) override;
    // Starts the prepared voice, or the current one again. True when it started, or when the
    // voice switch silences it.
    bool Play(bool loop) override;
    void Stop() override;
    void FadeOut(int ms) override;
    // The current voice sounds.
    bool IsPlaying() override { return m_Sound->IsPlay(); }
    void Update();

    void SetWaitTime(int ms) override { m_Wait.SetWaitTime(ms); }
    void WaitForEnd(int ms) override { m_Wait.WaitForEnd(ms, IsPlaying()); }
    bool IsWaiting() override { return m_Wait.IsWaiting(); }

    // The group "VOI" of a save slot; a looping voice plays looping again after a restore.
    void Exchange(QSerialize& serializer) override;
    void CheckSaved(QSerialize& serializer) const override;
    void SaveState(QSerialize& serializer) { Save(serializer); }
    void LoadState(QSerialize& serializer) { Load(serializer); }

    const std::string& GetFileName() const { return m_FileName; }
    const std::string& GetFileNameReady() const { return m_FileNameReady; }
    CSound& GetSound() { return *m_Sound; }

    bool m_Enabled = true;
    int m_FadeSpeed = 2000;   // ms

private:
    // The voice switch silences the current voice.
    bool IsSwitchedOff() const;
    static int MaxVolume();

    QPlayerWait m_Wait;
    std::string m_FileName;
    std::string m_FileNameReady;
    // Declared before the fader, which points at the current one until it goes.
    std::unique_ptr<CSound> m_Sound;
    std::unique_ptr<CSound> m_SoundReady;
    bool m_Prepared = false;
    bool m_LoopPlay = false;
    bool m_Fading = false;
    CVolumeFader m_Fader;
};
