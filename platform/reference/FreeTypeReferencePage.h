#pragma once
// A plain FreeType program that renders a page of letters into an 8-bit buffer through a glyph
// cache, for measuring the engine's text drawing against the library it draws with.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct ReferenceLetter {
    char32_t code = 0;
    bool bold = false;
};

class CFreeTypeReferencePage {
public:
    // The face the engine's font matching gives for family, at letter cells of 28 x scale pixels (ascent plus
    // descent) on lines 600 x scale wide.
    CFreeTypeReferencePage(const char* family, int scale);
    ~CFreeTypeReferencePage();
    CFreeTypeReferencePage(const CFreeTypeReferencePage&) = delete;
    CFreeTypeReferencePage& operator=(const CFreeTypeReferencePage&) = delete;

    bool IsOpen() const;
    // Empties the glyph cache, then renders each distinct letter once and copies every letter's
    // coverage along a pen that wraps at the line width.
    void RenderPage(std::span<const ReferenceLetter> letters);
    const std::vector<std::uint8_t>& Page() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};
