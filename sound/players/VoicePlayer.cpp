/*
 * Plays voice clips through two sounds: Prepare loads the next clip into the ready one, and Play
 * swaps it in, releases the old clip, then starts it at the user's maximum voice volume unless its
 * name falls in a voice group flagged 'E'. One fader follows the current sound; FadeOut starts it,
 * and Update stops the voice once the fade ends, then lets the shared waits expire.
 */
#include "sound/players/VoicePlayer.h"

#include <algorithm>
#include <utility>

#include "foundation/paths/FilePaths.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/SystemCore.h"
#include "foundation/services/UserSettings.h"

QVoicePlayer::QVoicePlayer() : m_Sound(std::make_unique<CSound>()), m_SoundReady(std::make_unique<CSound>())
{
    // The fader always has a target: without one it would set every static sound.
    m_Fader.SetTarget(m_Sound.get());
    m_Fader.SetBaseVolume(MaxVolume());
}

QVoicePlayer::~QVoicePlayer() = default;

int QVoicePlayer::MaxVolume()
{
    const QUserSettings* settings = GetUserSettings();
    // Clamped to the range -10000 to 0; with no settings the voice plays at 0.
    return settings ? std::clamp(settings->VoiceMaxVolume, -10000, 0) : 0;
}

bool QVoicePlayer::Prepare(const std::string& name)
{
    if (!m_Enabled)
        return true;
    if (name.empty())
        return false;
    m_FileNameReady = name;
    const bool loaded = m_SoundReady->Load(name) == 0;
    // Marked prepared even when the load failed, so the next Play still swaps in that sound and
    // its name.
    m_Prepared = true;
    return loaded;
}

bool QVoicePlayer::IsSwitchedOff() const
{
    const QSystemCore* core = GetSystemCore();
    if (!core)
        return false;
    const std::string& flags = core->VoiceSwitchFlags;
    const std::vector<std::string>& names = core->GetVoiceGroups();
    std::string file = m_FileName;
    ToLowerDbcs(file);
    // A voice is off when a group flagged 'E' has a name that, lowercased, begins the lowercased
    // file name; group "v01" silences "V01_003.ogg".
    for (std::size_t i = 0; i < flags.size() && i < names.size(); ++i) {
        if (flags[i] != 'E' || names[i].empty())
            continue;
        std::string prefix = names[i];
        ToLowerDbcs(prefix);
        if (file.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

bool QVoicePlayer::Play(bool loop)
{
    if (!m_Enabled)
        return true;
    if (m_Prepared) {
        m_Sound->Release();
        std::swap(m_Sound, m_SoundReady);
        m_FileName = std::exchange(m_FileNameReady, std::string());
        m_Prepared = false;
    }
    m_Fader.SetTarget(m_Sound.get());
    m_Wait.RestartStopwatch();
    m_LoopPlay = loop;
    m_Fading = false;
    // A silenced voice still restarts the stopwatch and sets the loop flag, but no sound starts
    // and Play reports success.
    if (IsSwitchedOff())
        return true;
    m_Fader.SetBaseVolume(MaxVolume());
    m_Fader.Reset();
    m_Sound->SetLoopPlay(loop);
    return m_Sound->Play() == 0;
}

void QVoicePlayer::Stop()
{
    m_Sound->Stop();
    m_Fader.SetTarget(m_Sound.get());
    m_Fader.SetBaseVolume(MaxVolume());
    m_Fader.Reset();
    m_Fading = false;
    m_LoopPlay = false;
}

void QVoicePlayer::FadeOut(int ms)
{
    if (ms < 0)
        ms = m_FadeSpeed;
    m_Fader.SetTarget(m_Sound.get());
    m_Fader.SetBaseVolume(MaxVolume());
    m_Fader.Start(ms);
    m_Fading = true;
}

void QVoicePlayer::Update()
{
    // Stop already clears m_Fading and resets the fader for the next clip.
    if (m_Fading && !m_Fader.IsFading()) {
        Stop();
        m_Fading = false;
    }
    m_Wait.Update(IsPlaying());
}

void QVoicePlayer::Exchange(QSerialize& serializer)
{
    if (serializer.GetSaveMode()) {
        // Only a looping voice that is not fading is marked to play again after a restore.
        QPlayerSavedState state {m_FileName, m_FileNameReady, m_FadeSpeed, m_LoopPlay && !m_Fading, m_Enabled};
        state.Exchange(serializer, "VOI");
        return;
    }
    // Rebuilt from an empty player holding the saved names, so nothing of the live voices
    // outlasts the restore.
    RestorePlayer(*this, serializer, "VOI", [this](const QPlayerSavedState& state) {
        m_Wait.Clear();
        m_Sound->Release();
        m_SoundReady->Release();
        m_Prepared = false;
        m_FileName = state.FileName;
        m_FileNameReady = state.FileNameReady;
    });
}

void QVoicePlayer::CheckSaved(QSerialize& serializer) const
{
    QPlayerSavedState fresh;
    fresh.Exchange(serializer, "VOI");
}
