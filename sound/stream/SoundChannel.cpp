#include "sound/stream/SoundChannel.h"

#include <algorithm>

#include "sound/stream/StreamSound.h"

namespace {

// How near the end (ms) a non-looping channel counts as ended.
constexpr int kEndWindowMs = 100;

}  // namespace

CSoundChannel::CSoundChannel() : m_Stream(std::make_unique<CStreamSound>()), m_Factory(new CPCMReaderFactory)
{
    m_Stream->SetReaderFactory(m_Factory);
}

CSoundChannel::~CSoundChannel()
{
    Stop();
    m_FileName.clear();
    m_Stream->Close();
    m_Factory.Reset();
}

int CSoundChannel::Open(const char* name)
{
    Stop();
    const bool loaded = m_Stream->Load(name ? name : "", m_Loop);
    m_FileName = name ? name : "";
    SetCurrentPos(0);
    return loaded ? 0 : 1;
}

int CSoundChannel::Close()
{
    Stop();
    m_FileName.clear();
    return m_Stream->Close();
}

bool CSoundChannel::StartStream()
{
    m_Playing = m_Stream->Play();
    m_Stream->SetVolume(m_Volume);
    m_Paused = false;
    m_PausedPos = 0;
    return m_Playing;
}

int CSoundChannel::Play()
{
    if (m_FileName.empty())
        return 2;
    if (m_Paused)
        return Replay();
    if (IsPlay())
        Stop();
    // A run that stopped at the end starts over from 0.
    if (GetCurrentPos() == GetLength())
        m_Stream->SetStartPos(0);
    return StartStream() ? 0 : 1;
}

int CSoundChannel::Replay()
{
    if (m_Playing || !m_Paused)
        return 99;
    m_Stream->Stop();
    m_Stream->SetStartPos(m_PausedPos);
    return StartStream() ? 0 : 1;
}

int CSoundChannel::Pause()
{
    if (!m_Playing || m_Paused)
        return 99;
    m_PausedPos = m_Stream->GetCurrentPos();
    const bool stopped = m_Stream->Stop();
    m_Stream->SetStartPos(m_PausedPos);
    m_Playing = false;
    m_Paused = true;
    return stopped ? 0 : 1;
}

int CSoundChannel::Stop()
{
    // Returns at once: the mixer fades the stream's next 25 ms out, and the stream keeps
    // its volume for the next play.
    const int volume = GetVolume();
    const bool stopped = m_Stream->StopWithFade();
    m_Stream->SetVolume(volume);
    m_Playing = false;
    m_Paused = false;
    m_Stream->SetStartPos(0);
    return stopped ? 1 : 0;
}

bool CSoundChannel::IsPlay()
{
    if (m_Loop)
        return m_Playing;
    if (!m_Playing)
        return false;
    // A piece within the end window, or one whose stream has stopped by itself, has ended;
    // the next Play starts it over.
    const int rest = GetLength() - m_Stream->GetCurrentPos();
    if ((rest >= -kEndWindowMs && rest <= kEndWindowMs) || !m_Stream->IsPlay()) {
        Stop();
        m_Stream->SetStartPos(GetLength());
    }
    return m_Playing;
}

int CSoundChannel::SetLoopPlay(bool loop)
{
    m_Loop = loop;
    m_Stream->SetLoop(loop);
    return 0;
}

int CSoundChannel::GetCurrentPos()
{
    if (IsPlay())
        return m_Stream->GetCurrentPos();
    if (m_Paused)
        return m_PausedPos;
    return m_Stream->GetStartPos();
}

int CSoundChannel::SetCurrentPos(int ms)
{
    ms = std::clamp(ms, 0, std::max(GetLength(), 0));
    if (m_Paused) {
        m_PausedPos = ms;
        return 0;
    }
    const bool played = m_Playing;
    Stop();
    m_Stream->SetStartPos(ms);
    return played ? Play() : 0;
}

int CSoundChannel::SetVolume(int volume)
{
    m_Volume = volume;
    return m_Stream->SetVolume(volume);
}

void CSoundChannel::SetReaderFactory(const CRingPtr<CPCMReaderFactory>& factory)
{
    m_Factory = factory;
    m_Stream->SetReaderFactory(m_Factory);
}
