// Music, voice and sound-effect commands. Only "@SMY" and "@SVY" make the runner wait for
// a player; "@SMW" and "@SVW" set the player's wait and end the frame.
#include "foundation/services/SystemCore.h"
#include "script/runner/QScriptRunner.h"
#include "sound/BgmPlayer.h"
#include "sound/SoundEffectPlayer.h"
#include "sound/VoicePlayer.h"

// The name passed to Prepare is also what CmdSMD loads before it starts playing.
void QScriptRunner::CmdSML()
{
    // CD-audio names (":n") go to the player unchanged.
    if (m_Links.bgm)
        m_Links.bgm->Prepare(GetStringArg(0));
}

// Runs the same Prepare as CmdSML and then starts the music with Play(true), the flag CmdSME also
// passes, so one command both loads and starts.
void QScriptRunner::CmdSMD()
{
    if (m_Links.bgm) {
        m_Links.bgm->Prepare(GetStringArg(0));
        m_Links.bgm->Play(true);
    }
}

void QScriptRunner::CmdSMP()
{
    if (m_Links.bgm)
        m_Links.bgm->Play(false);
}

void QScriptRunner::CmdSME()
{
    if (m_Links.bgm)
        m_Links.bgm->Play(true);
}

void QScriptRunner::CmdSMS()
{
    if (m_Links.bgm)
        m_Links.bgm->Stop();
}

void QScriptRunner::CmdSMF()
{
    if (m_Links.bgm)
        m_Links.bgm->FadeOut(WholeArg(0));
}

// The wait time goes to the player only when one is linked, but m_IsMusicWait is raised and the
// frame ends in every case.
void QScriptRunner::CmdSMY()
{
    if (m_Links.bgm)
        m_Links.bgm->SetWaitTime(WholeArg(0));
    m_IsMusicWait = true;
    StopFrame();
}

// Unlike CmdSMY, this leaves m_IsMusicWait untouched, and with no music player it only ends the
// frame.
void QScriptRunner::CmdSMW()
{
    if (m_Links.bgm)
        m_Links.bgm->WaitForEnd(WholeArg(0));
    StopFrame();
}

// Stores 1 in argument 0 only when a music player is linked and reports playing; with no player
// linked it stores 0.
void QScriptRunner::CmdSMI() { StoreWhole(0, m_Links.bgm && m_Links.bgm->IsPlaying() ? 1 : 0); }

void QScriptRunner::CmdSVL()
{
    if (m_Links.voice)
        m_Links.voice->Prepare(GetStringArg(0));
}

// Loads the voice and starts it in one step, but with Play(false), where CmdSMD passes true.
void QScriptRunner::CmdSVD()
{
    if (m_Links.voice) {
        m_Links.voice->Prepare(GetStringArg(0));
        m_Links.voice->Play(false);
    }
}

void QScriptRunner::CmdSVP()
{
    if (m_Links.voice)
        m_Links.voice->Play(false);
}

void QScriptRunner::CmdSVE()
{
    if (m_Links.voice)
        m_Links.voice->Play(true);
}

void QScriptRunner::CmdSVS()
{
    if (m_Links.voice)
        m_Links.voice->Stop();
}

void QScriptRunner::CmdSVF()
{
    if (m_Links.voice)
        m_Links.voice->FadeOut(WholeArg(0));
}

// Like CmdSMY, m_IsVoiceWait is set and the frame ends whether or not a voice player is linked.
void QScriptRunner::CmdSVY()
{
    if (m_Links.voice)
        m_Links.voice->SetWaitTime(WholeArg(0));
    m_IsVoiceWait = true;
    StopFrame();
}

void QScriptRunner::CmdSVW()
{
    if (m_Links.voice)
        m_Links.voice->WaitForEnd(WholeArg(0));
    StopFrame();
}

void QScriptRunner::CmdSVI() { StoreWhole(0, m_Links.voice && m_Links.voice->IsPlaying() ? 1 : 0); }

// Builds one flag character per argument, 'E' for non-zero and 'D' for zero, so arguments 1, 0, 5
// give "EDE"; with no arguments the empty string is stored.
void QScriptRunner::CmdSVN()
{
    std::string flags;
    for (std::size_t i = 0; i < ArgCount(); ++i)
        flags += WholeArg(i) != 0 ? 'E' : 'D';
    if (QSystemCore* core = GetSystemCore())
        core->VoiceSwitchFlags = flags;
}

void QScriptRunner::CmdSEL()
{
    if (m_Links.soundEffects)
        m_Links.soundEffects->Load(GetStringArg(0));
}

// Sound effects are addressed by the whole-number value of argument 0, not by a name.
void QScriptRunner::CmdSEP()
{
    if (m_Links.soundEffects)
        m_Links.soundEffects->Play(WholeArg(0));
}

void QScriptRunner::CmdSEE()
{
    if (m_Links.soundEffects)
        m_Links.soundEffects->PlayLoop(WholeArg(0));
}

void QScriptRunner::CmdSES()
{
    if (m_Links.soundEffects)
        m_Links.soundEffects->Stop(WholeArg(0));
}

// Passes two whole-number arguments, the first and the second, to FadeOut.
void QScriptRunner::CmdSEF()
{
    if (m_Links.soundEffects)
        m_Links.soundEffects->FadeOut(WholeArg(0), WholeArg(1));
}
