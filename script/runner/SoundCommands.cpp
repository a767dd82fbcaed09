// Music, voice and sound-effect commands. The music and the voice player take the same
// operations; only "@SMY" and "@SVY" make the runner wait for a player, "@SMW" and "@SVW"
// set the player's wait and end the frame.
#include "foundation/services/SystemCore.h"
#include "script/links/MusicPlayerLink.h"
#include "script/links/SoundEffectLink.h"
#include "script/runner/QScriptRunner.h"

// Shared body of the music and voice commands. The player may be null; then only the frame stop,
// the wait flag and the 0 stored by IsPlaying still happen.
void QScriptRunner::RunPlayerCommand(IMusicPlayerLink* player, bool& waitFlag, PlayerOp op)
{
    switch (op) {
    case PlayerOp::Prepare:
        // CD-audio names (":n") go to the player unchanged.
        if (player)
            player->Prepare(GetStringArg(0));
        break;
    case PlayerOp::PrepareAndLoop:
    case PlayerOp::PrepareAndPlayOnce:
        if (player) {
            player->Prepare(GetStringArg(0));
            // The argument is true only for PrepareAndLoop, so the voice's prepare-and-play (SVD)
            // plays once while the music's (SMD) loops.
            player->Play(op == PlayerOp::PrepareAndLoop);
        }
        break;
    case PlayerOp::PlayOnce:
    case PlayerOp::PlayLoop:
        if (player)
            player->Play(op == PlayerOp::PlayLoop);
        break;
    case PlayerOp::Stop:
        if (player)
            player->Stop();
        break;
    case PlayerOp::FadeOut:
        if (player)
            player->FadeOut(WholeArg(0));
        break;
    case PlayerOp::WaitTime:
        if (player)
            player->SetWaitTime(WholeArg(0));
        // The flag is set even when there is no player.
        waitFlag = true;
        StopFrame();
        break;
    case PlayerOp::WaitForEnd:
        if (player)
            player->WaitForEnd(WholeArg(0));
        // WaitForEnd leaves waitFlag as it was.
        StopFrame();
        break;
    case PlayerOp::IsPlaying:
        // Stores 1 or 0 through the first argument; having no player counts as not playing.
        StoreWhole(0, player && player->IsPlaying() ? 1 : 0);
        break;
    }
}

// Music commands use the bgm link and m_IsMusicWait; the voice commands below differ only in link,
// flag, and SVD playing once.
void QScriptRunner::CmdSML() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::Prepare); }
void QScriptRunner::CmdSMD() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::PrepareAndLoop); }
void QScriptRunner::CmdSMP() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::PlayOnce); }
void QScriptRunner::CmdSME() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::PlayLoop); }
void QScriptRunner::CmdSMS() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::Stop); }
void QScriptRunner::CmdSMF() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::FadeOut); }
void QScriptRunner::CmdSMY() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::WaitTime); }
void QScriptRunner::CmdSMW() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::WaitForEnd); }
void QScriptRunner::CmdSMI() { RunPlayerCommand(m_Links.bgm, m_IsMusicWait, PlayerOp::IsPlaying); }

void QScriptRunner::CmdSVL() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::Prepare); }
void QScriptRunner::CmdSVD() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::PrepareAndPlayOnce); }
void QScriptRunner::CmdSVP() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::PlayOnce); }
void QScriptRunner::CmdSVE() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::PlayLoop); }
void QScriptRunner::CmdSVS() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::Stop); }
void QScriptRunner::CmdSVF() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::FadeOut); }
void QScriptRunner::CmdSVY() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::WaitTime); }
void QScriptRunner::CmdSVW() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::WaitForEnd); }
void QScriptRunner::CmdSVI() { RunPlayerCommand(m_Links.voice, m_IsVoiceWait, PlayerOp::IsPlaying); }

// Builds one letter per argument, 'E' for nonzero and 'D' for zero: arguments 1, 0, 5 give "EDE",
// and with no arguments the flags become empty.
void QScriptRunner::CmdSVN()
{
    std::string flags;
    for (std::size_t i = 0; i < ArgCount(); ++i)
        flags += WholeArg(i) != 0 ? 'E' : 'D';
    if (QSystemCore* core = GetSystemCore())
        core->VoiceSwitchFlags = flags;
}

// Each sound-effect command here does nothing without a sound-effect link.
void QScriptRunner::CmdSEL()
{
    if (m_Links.soundEffects)
        m_Links.soundEffects->Load(GetStringArg(0));
}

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

void QScriptRunner::CmdSEF()
{
    // The first and second whole arguments go to FadeOut in that order.
    if (m_Links.soundEffects)
        m_Links.soundEffects->FadeOut(WholeArg(0), WholeArg(1));
}
