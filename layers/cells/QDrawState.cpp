/*
 * Resets a handle's draw state, copies a picture's default state into it, and turns alpha, second
 * alpha and fade into per-channel source and destination weights. CopyDefaults recomputes the
 * weights itself; any other change to those settings needs UpdateWeights afterwards.
 */
#include "layers/cells/QDrawState.h"

void QDrawState::Init()
{
    // The handle's group key, id, z and visibility belong to the handle and stay.
    m_X = 0;
    m_Y = 0;
    m_DrawMode = 0;
    m_HasDrawSize = false;
    m_DrawWidth = 0;
    m_DrawHeight = 0;
    m_EffectColor = 0;
    m_MosaicSize = 0;
    m_UseAlpha = false;
    m_Alpha = 128;
    m_UseSecondAlpha = false;
    m_SecondAlpha = 128;
    m_UseFade = false;
    m_FadeLevel = 0;
    m_FadeStep = 0;
    m_HasClip = false;
    m_Clip = RECT{};
    m_SourceWeight = 0xFFFFFF;
    m_DestWeight = 0;
    m_Blend = false;
}

void QDrawState::UpdateWeights()
{
    const int a1 = m_UseAlpha ? m_Alpha : 255;
    const int a2 = m_UseSecondAlpha ? m_SecondAlpha : 255;
    const int a3 = m_UseFade ? m_FadeLevel : 255;
    // Each factor that is off counts as 255. For example, alpha 128 alone gives 128*255*255/65025
    // = 128, which makes a source weight of 0x808080 and a destination weight of 0x7F7F7F.
    const std::uint32_t level = static_cast<std::uint32_t>(a1 * a2 * a3 / 65025) & 0xFF;
    m_SourceWeight = level * 0x010101u;
    // With second alpha on, the destination weight is zero.
    m_DestWeight = m_UseSecondAlpha ? 0 : 0xFFFFFFu - m_SourceWeight;
    m_Blend = m_UseAlpha || m_UseSecondAlpha || m_UseFade;
}

void QDrawState::CopyDefaults(const QDrawState& defaults)
{
    m_X = defaults.m_X;
    m_Y = defaults.m_Y;
    m_DrawMode = defaults.m_DrawMode;
    m_EffectColor = defaults.m_EffectColor;
    m_MosaicSize = defaults.m_MosaicSize;
    m_UseFade = defaults.m_UseFade;
    m_FadeLevel = defaults.m_FadeLevel;
    m_FadeStep = defaults.m_FadeStep;
    UpdateWeights();
}
