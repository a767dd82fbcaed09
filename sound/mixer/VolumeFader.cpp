#include "sound/mixer/VolumeFader.h"

#include <cstdint>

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
    // The fade ends when its time is up, whatever the level: a fade from silence stays at
    // silence and must still end.
    const std::uint32_t elapsed = m_Timer.GetElapsed();
    int volume = kSilence;
    if (m_Duration > 0) {
        const double t = static_cast<double>(elapsed);
        volume = static_cast<int>(t / m_Duration * (-m_BaseVolume - 10000) + m_BaseVolume);
    }
    if (m_Duration <= 0 || elapsed > static_cast<std::uint32_t>(m_Duration) || volume < kSilence) {
        volume = kSilence;
        m_Fading = false;
    }
    Apply(volume);
}
