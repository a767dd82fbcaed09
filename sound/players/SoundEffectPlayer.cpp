#include "sound/players/SoundEffectPlayer.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "foundation/paths/FilePaths.h"
#include "foundation/services/EndAskGate.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/types/QValue.h"
#include "script/file/QScriptFile.h"

namespace {

int WholeNumber(QFixed value)
{
    return static_cast<int>(std::clamp<QFixed>(value / kFixedOne, INT_MIN, INT_MAX));
}

// Reads the selected key's values in pairs and hands each on; false when the last pair was
// incomplete (the reader has logged it).
bool ReadPairs(QScriptFile& file, const char* key, const std::function<void(int, int)>& apply)
{
    file.SelectKey(key);
    QFixed pair[2] = {};
    for (;;) {
        const int result = file.GetNumbers(pair, 2);
        if (result == 1)
            return true;
        if (result != 0)
            return false;
        apply(WholeNumber(pair[0]), WholeNumber(pair[1]));
    }
}

// Reads the selected key's values one at a time.
void ReadSingles(QScriptFile& file, const char* key, const std::function<void(int)>& apply)
{
    file.SelectKey(key);
    QFixed value = 0;
    while (file.GetNumbers(&value, 1) == 0)
        apply(WholeNumber(value));
}

}  // namespace

QSoundEffectPlayer::QSoundEffectPlayer() = default;

QSoundEffectPlayer::~QSoundEffectPlayer()
{
    Clear();
}

QSoundEffectChannel* QSoundEffectPlayer::GetEffect(int n)
{
    return n >= 0 && n < GetEffectCount() ? m_Channels[static_cast<std::size_t>(n)].get() : nullptr;
}

void QSoundEffectPlayer::Load(const std::string& name)
{
    if (!m_Enabled || name.empty())
        return;
    const std::string extension = GetLowerExtension(name);
    if (extension == "qse") {
        LoadDefinitionFile(name);
    } else if (extension == "wav" || extension == "ogg" || extension == "mp3") {
        m_Channels.push_back(std::make_unique<QSoundEffectChannel>(name));
        m_Channels.back()->Prepare();
    }
}

void QSoundEffectPlayer::LoadDefinitionFile(const std::string& name)
{
    QScriptFile file;
    file.Clear();
    file.Load(name, 0);   // a file that cannot be read stays empty: no effects
    LoadSoundEffectDefinition(file);
    m_FileName = name;
}

void QSoundEffectPlayer::LoadSoundEffectDefinition(QScriptFile& file)
{
    Clear();
    const std::string folder = file.GetFolder();
    file.SelectKey("$SEF");
    std::string sound;
    while (file.GetStrings(&sound, 1) == 0)
        m_Channels.push_back(std::make_unique<QSoundEffectChannel>(sound.empty() ? sound : folder + sound));
    if (m_Channels.empty())
        return;

    ReadSingles(file, "#SEE", [this](int n) {
        if (QSoundEffectChannel* effect = GetEffect(n))
            effect->m_SingleBuffer = true;
    });
    // An incomplete pair of "#SES", "#SEM" or "#SEG" ends the reading: the later keys are not
    // read and nothing is preloaded.
    if (!ReadPairs(file, "#SES", [this](int n, int limit) {
            if (QSoundEffectChannel* effect = GetEffect(n))
                effect->m_QueueLimit = limit;
        }))
        return;
    if (!ReadPairs(file, "#SEM", [this](int n, int frames) {
            if (QSoundEffectChannel* effect = GetEffect(n))
                effect->m_MinInterval = frames;
        }))
        return;
    ReadPairs(file, "#SET", [this](int n, int ms) {
        if (QSoundEffectChannel* effect = GetEffect(n))
            effect->m_FadeTime = ms;
    });
    ReadSingles(file, "#SEP", [this](int n) {
        if (QSoundEffectChannel* effect = GetEffect(n))
            effect->m_Preload = false;
    });
    if (!ReadPairs(file, "#SEG", [this](int n, int group) {
            if (QSoundEffectChannel* effect = GetEffect(n))
                effect->m_Group = group;
        }))
        return;
    // Each preload reads and decodes a file, and a definition may name thousands.
    CEndAskGate ending(1);
    for (auto it = m_Channels.rbegin(); it != m_Channels.rend() && !ending.IsEndAsked(); ++it)
        (*it)->Prepare();
}

void QSoundEffectPlayer::Clear()
{
    while (!m_Channels.empty())
        m_Channels.pop_back();   // each stops as it goes
    m_FileName.clear();
}

void QSoundEffectPlayer::Play(int n)
{
    QSoundEffectChannel* effect = m_Enabled ? GetEffect(n) : nullptr;
    if (!effect)
        return;
    if (effect->m_Group >= 0) {
        for (auto it = m_Channels.rbegin(); it != m_Channels.rend(); ++it)
            if ((*it)->m_Group == effect->m_Group && (*it)->IsSounding())
                (*it)->Stop();
    }
    effect->Play(false);
}

void QSoundEffectPlayer::PlayLoop(int n)
{
    if (QSoundEffectChannel* effect = GetEffect(n))
        effect->Play(true);
}

void QSoundEffectPlayer::Stop(int n)
{
    if (QSoundEffectChannel* effect = GetEffect(n))
        effect->Stop();
}

bool QSoundEffectPlayer::IsPlaying(int n)
{
    QSoundEffectChannel* effect = GetEffect(n);
    return effect && effect->IsSounding();
}

void QSoundEffectPlayer::FadeOut(int n, int ms)
{
    if (QSoundEffectChannel* effect = GetEffect(n))
        effect->FadeOut(ms);
}

void QSoundEffectPlayer::StopAll()
{
    // Everything falls silent (a movie starts, or the click interrupt): queued repeats of a
    // single-buffer effect must not start a frame later.
    for (auto it = m_Channels.rbegin(); it != m_Channels.rend(); ++it)
        (*it)->StopAndEmptyQueue();
}

void QSoundEffectPlayer::UpdateAll()
{
    for (auto it = m_Channels.rbegin(); it != m_Channels.rend(); ++it)
        (*it)->Update();
}

namespace {

// The members of group "SND", in their order: one layout for writing a save and reading it.
struct QSavedEffects {
    bool enabled = true;
    std::string fileName;
    std::vector<int> playing;
    std::vector<int> fadeTimes;

    // Writes the group when the serializer saves, else reads it into the members.
    void Exchange(QSerialize& serializer)
    {
        serializer.Start("SND");
        serializer.Set(enabled, "m_Enabled");
        serializer.Set(fileName, "m_FileName");
        serializer.Set(&playing, "IsPlayTable");
        serializer.Set(&fadeTimes, "FadeSpeedTable");
        serializer.End();
    }
};

}  // namespace

void QSoundEffectPlayer::Exchange(QSerialize& serializer)
{
    if (serializer.GetSaveMode()) {
        QSavedEffects saved{m_Enabled, m_FileName, {}, {}};
        for (const auto& effect : m_Channels) {
            saved.playing.push_back(effect->CountsAsPlaying() ? 1 : 0);
            saved.fadeTimes.push_back(effect->m_FadeTime);
        }
        saved.Exchange(serializer);
        return;
    }
    StopAll();
    QSavedEffects saved;
    saved.Exchange(serializer);
    const bool enabled = saved.enabled;
    const std::string& fileName = saved.fileName;
    const std::vector<int>& playing = saved.playing;
    const std::vector<int>& fadeTimes = saved.fadeTimes;
    // The saved definition is read again whether or not the live player is enabled; with no
    // saved definition the live effects stay.
    if (!fileName.empty() && GetLowerExtension(fileName) == "qse")
        LoadDefinitionFile(fileName);
    m_Enabled = enabled;
    for (std::size_t i = 0; i < std::max(playing.size(), fadeTimes.size()); ++i) {
        QSoundEffectChannel* effect = GetEffect(static_cast<int>(std::min<std::size_t>(i, INT_MAX)));
        if (!effect)
            continue;
        if (i < fadeTimes.size())
            effect->m_FadeTime = fadeTimes[i];
        if (i < playing.size() && playing[i])
            effect->Play(true);
    }
}

void QSoundEffectPlayer::CheckSaved(QSerialize& serializer) const
{
    QSavedEffects fresh;
    fresh.Exchange(serializer);
}
