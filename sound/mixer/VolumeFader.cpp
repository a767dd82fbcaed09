#include "sound/mixer/VolumeFader.h"

#include "sound/device/Sound.h"

namespace {

constexpr int kSilence = -10000;

}  // namespace

CVolumeFader::~CVolumeFader()
{
    CIdleHandler::Stop();
    Reset();
}

void CVolumeFader::Apply(int volume)
{
    if (m_Target)
        m_Target->SetVolume(volume);
    else
        CSound::SetVolumeAll(volume);
}

int CVolumeFader::Reset()
{
    m_Fading = false;
    Apply(m_BaseVolume);
    return 0;
}

void CVolumeFader::Start(int ms)
{
    m_Timer.Reset();
    m_Duration = ms;
    m_Fading = true;
    OnIdle();
    if (!IsActive())
        CIdleHandler::Start();
}

void CVolumeFader::OnIdle()
{
    if (!m_Fading) {
        CIdleHandler::Stop();
        return;
    }
    int volume = kSilence;
    if (m_Duration > 0) {
        const double t = static_cast<double>(m_Timer.GetElapsed());
        volume = static_cast<int>(t / m_Duration * (-m_BaseVolume - 10000) + m_BaseVolume);
    }
    if (volume < kSilence || m_Duration <= 0) {
        volume = kSilence;
        m_Fading = false;
    }
    Apply(volume);
}
