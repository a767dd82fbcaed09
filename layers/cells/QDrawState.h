#pragma once
// How one draw handle draws its picture (and, inside each picture, the defaults a handle takes
// when it starts to show it): position, draw mode, stretched size, the effect values of a screen
// picture, three opacities and the blit weights made of them, clip, z and visibility.
#include <cstdint>

#include "foundation/types/Rect.h"

class QDrawState {
public:
    QDrawState() { Init(); }

    void Init();
    // Source and destination weights from the three opacities (per channel, 0xRRGGBB).
    void UpdateWeights();
    // From a picture's default state: position, draw mode, effect values, the third opacity.
    void CopyDefaults(const QDrawState& defaults);

    int m_X = 0;
    int m_Y = 0;
    // Pictures: 0 normal, 1 additive, 2 subtractive. Screen pictures: 0 fill, 1 add colour,
    // 2 subtract colour, 3 negate, 4 mosaic.
    int m_DrawMode = 0;
    bool m_HasDrawSize = false;
    int m_DrawWidth = 0;
    int m_DrawHeight = 0;
    std::uint32_t m_EffectColor = 0;  // 0xRRGGBB
    int m_MosaicSize = 0;              // pixels
    bool m_UseAlpha = false;
    int m_Alpha = 128;
    bool m_UseSecondAlpha = false;
    int m_SecondAlpha = 128;
    bool m_UseFade = false;  // the third opacity, stepped every frame
    int m_FadeLevel = 0;
    int m_FadeStep = 0;
    bool m_HasClip = false;
    RECT m_Clip{};  // screen coordinates
    int m_GroupKey = 0;
    int m_HandleId = 0;
    int m_Z = 0;
    bool m_Visible = true;
    std::uint32_t m_SourceWeight = 0xFFFFFF;
    std::uint32_t m_DestWeight = 0;
    bool m_Blend = false;
};
