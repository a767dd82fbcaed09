/*
 * Steps the fades of mixer lines from the idle handler. Each fading line is set through
 * ScaleVolume to its kept volume times 1 minus the elapsed share of the fade, and the handler
 * stops once no line is still fading.
 */
#include "sound/mixer/MixerLineFader.h"

CMixerLineFader::~CMixerLineFader()
{
    CIdleHandler::Stop();
}

int CMixerLineFader::Reset(int line)
{
    if (line >= 0 && line < CAudioMixer::kLineCount)
        m_Fades[line].fading = false;
    m_Mixer.RestoreVolume(line);
    return 0;
}

void CMixerLineFader::StartFadeOut(int line, int ms)
{
    if (line < 0 || line >= CAudioMixer::kLineCount)
        return;
    Fade& fade = m_Fades[line];
    fade.timer.Reset();
    fade.duration = ms;
    fade.fading = true;
    OnIdle();
    if (!IsActive())
        CIdleHandler::Start();
}

bool CMixerLineFader::IsFading(int line) const
{
    return line >= 0 && line < CAudioMixer::kLineCount && m_Fades[line].fading;
}

void CMixerLineFader::OnIdle()
{
    bool any = false;
    for (int line = 0; line < CAudioMixer::kLineCount; ++line) {
        Fade& fade = m_Fades[line];
        if (!fade.fading)
            continue;
        if (!m_Mixer.IsOpened()) {
            fade.fading = false;  // nothing to fade: done at once
            continue;
        }
        // Example: 500 ms into a 2000 ms fade, r is 0.25, so the line sits at 0.75 of its kept
        // level; a zero duration jumps straight to the end.
        double r = fade.duration > 0 ? static_cast<double>(fade.timer.GetElapsed()) / fade.duration : 2.0;
        if (r > 1.0) {
            r = 1.0;
            fade.fading = false;
        }
        m_Mixer.ScaleVolume(line, 1.0 - r, 0);
        any = any || fade.fading;
    }
    if (!any)
        CIdleHandler::Stop();
}
