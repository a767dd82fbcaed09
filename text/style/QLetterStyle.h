#pragma once
// How one letter (or a short string) looks: font, size, colours, effect flags, its text and
// its ruby. A value type, copied whole into text segments, history entries and the cell
// control's text pictures. Colours are COLORREF values: red in the low byte.
#include <cstdint>
#include <string>
#include <vector>

struct LetterInfo;
class CDIBSurface32;

struct QLetterStyle {
    std::int32_t Quality = 0;       // 0, 1 or 2: glyphs drawn at 1x, 2x or 4x and averaged
    std::int32_t X = 0;             // placement: in a text segment the letter's x in its line
    std::int32_t Y = 0;             // and its offset from the line's top
    std::int32_t Size = 28;         // letter size in pixels, 1 to 1024
    std::uint32_t Color = 0xFFFFFF;
    std::uint32_t EdgeColor = 0;    // edge and shadow
    std::uint32_t GradientColor = 0;
    std::int32_t Font = -1;         // 0, 1 system fonts, 2 and up image fonts, -1 the player's face
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool Gradient = false;
    bool Shadow = false;
    bool Edge = false;
    bool Fade = false;              // the cell control fades the letter's picture in
    std::int32_t ShadowX = 1;       // pixels, -1024 to 1024
    std::int32_t ShadowY = 1;
    std::string Text;
    std::int32_t Speed = -1;        // letter interval in milliseconds; -1 not set
    std::vector<std::string> Ruby;

    static constexpr std::int32_t kMaxSize = 1024;
    static constexpr std::int32_t kMaxShadowOffset = 1024;
    static constexpr std::int32_t kMaxQuality = 2;

    // Applies one tag record of codes 50-73; other codes leave the style unchanged.
    void ApplyTag(const LetterInfo& letter);
    // Every field that changes the picture: not the position, the fade flag or the speed.
    bool Equals(const QLetterStyle& other) const;
    // Size and drawing through the installed letter renderer (0 x 0 and nothing without one).
    void Measure(std::int32_t& width, std::int32_t& height) const;
    void Draw(CDIBSurface32& target) const;
    // The quality limited to 0..2, as drawing uses it.
    std::int32_t ClampedQuality() const;
};

// What measures and draws letters: the text drawer, or a stand-in in tests.
class ILetterRenderer {
public:
    virtual ~ILetterRenderer() = default;
    virtual void Measure(const QLetterStyle& style, std::int32_t& width, std::int32_t& height) = 0;
    virtual void Draw(const QLetterStyle& style, CDIBSurface32& target) = 0;
};

// Installs the renderer (not owned); returns the previous one. Null uninstalls.
ILetterRenderer* SetLetterRenderer(ILetterRenderer* renderer);
ILetterRenderer* GetLetterRenderer();
