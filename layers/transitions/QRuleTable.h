#pragma once
// The rule pictures of transition methods 200-299: per method a registered picture file and a
// soft-edge width. Only one rule picture is held at a time: it is loaded when a transition of
// its method starts, at the screen size, as grey levels 0-255 (the whole pixel value).
#include <array>
#include <memory>
#include <string>

#include "graphics/surface/DIBSurface32.h"

class QRuleTable {
public:
    static constexpr int kFirstMethod = 200;
    static constexpr int kCount = 100;
    // Softness is held within +-2^20 rule levels (far past any edge a 0-255 rule shows), so a
    // transition's phase and a rule fade's ramp ends stay within an int.
    static constexpr int kSoftnessLimit = 1 << 20;

    static bool IsRuleMethod(int method) { return method >= kFirstMethod && method < kFirstMethod + kCount; }

    // Registers the method's picture file and softness (held within kSoftnessLimit); a picture
    // loaded for it is released. False (nothing registered) outside 200-299.
    bool Register(int method, const std::string& file, int softness);
    bool IsRegistered(int method) const;
    // Loads the method's rule picture at width x height unless it is the loaded one; every other
    // rule picture is released first. True when the method has a picture afterwards.
    bool Prepare(int method, int width, int height);
    // The method's rule picture, null when it has none loaded.
    const CDIBSurface32* GetPicture(int method) const;
    int GetSoftness(int method) const;
    // The loaded rule's index (method - 200), -1 for none.
    int GetLoadedIndex() const { return m_Loaded; }

    // The grey level of a pixel 0xAARRGGBB: (2 x blue + 9 x green + 5 x red) / 16.
    static std::uint32_t GreyLevel(std::uint32_t pixel)
    {
        return (2 * (pixel & 0xFF) + 9 * ((pixel >> 8) & 0xFF) + 5 * ((pixel >> 16) & 0xFF)) / 16;
    }

private:
    void ReleaseAll();

    std::array<std::unique_ptr<CDIBSurface32>, kCount> m_Pictures;
    std::array<int, kCount> m_Softness{};
    std::array<std::string, kCount> m_Files;
    int m_Loaded = -1;
};
