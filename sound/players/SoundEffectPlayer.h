#pragma once
// Short sounds played by number: the game's global player, which the script commands drive,
// and one per cell control for the sounds of its buttons. Effect n is the n-th sound file of
// the definition ("$SEF" of a ".qse" file, or of a content's own definition file) or of the
// bare sound files loaded one by one. A player holds no device of its own: its effects'
// buffers play on the one sound device, and a player without effects holds nothing.
// Primary thread.
#include <memory>
#include <string>
#include <vector>

#include "foundation/serialize/SaveParticipant.h"
#include "script/links/SoundEffectLink.h"
#include "sound/players/SoundEffectChannel.h"

class QScriptFile;
class QSerialize;

class QSoundEffectPlayer : public ISoundEffectLink, public ISaveParticipant {
public:
    QSoundEffectPlayer();
    ~QSoundEffectPlayer() override;
    QSoundEffectPlayer(const QSoundEffectPlayer&) = delete;
    QSoundEffectPlayer& operator=(const QSoundEffectPlayer&) = delete;

    // A ".qse" definition replaces the effects; a "wav", "ogg" or "mp3" file is added as the
    // next effect. Nothing while disabled or for an empty name.
    void Load(const std::string& name) override;
    // Reads the effect keys of a parsed definition file ("$SEF", "#SEE", "#SES", "#SEM",
    // "#SET", "#SEP", "#SEG"), replacing the effects.
    void LoadSoundEffectDefinition(QScriptFile& file);
    // Stops and removes every effect; the definition name is emptied.
    void Clear();

    // Plays effect n once, first stopping the sounding effects of its group.
    void Play(int n) override;
    // Plays effect n looping (also while disabled; no group is stopped).
    void PlayLoop(int n) override;
    void Stop(int n) override;
    bool IsPlaying(int n);
    // Negative ms: the effect's own fade time.
    void FadeOut(int n, int ms) override;
    // Every effect stops, and the requests waiting in the queues are dropped.
    void StopAll();
    // Once per frame.
    void UpdateAll();

    // The group "SND" of a save slot. A restore reloads the saved definition and starts the
    // effects that were looping.
    void Exchange(QSerialize& serializer) override;
    void CheckSaved(QSerialize& serializer) const override;
    void SaveState(QSerialize& serializer) { Save(serializer); }
    // (Load above names a sound file.)
    void LoadState(QSerialize& serializer) { ISaveParticipant::Load(serializer); }

    int GetEffectCount() const { return static_cast<int>(m_Channels.size()); }
    // Effect n; null when there is none.
    QSoundEffectChannel* GetEffect(int n);
    const std::string& GetFileName() const { return m_FileName; }

    bool m_Enabled = true;

private:
    void LoadDefinitionFile(const std::string& name);

    std::string m_FileName;
    std::vector<std::unique_ptr<QSoundEffectChannel>> m_Channels;
};
