#pragma once
// The IPA Gothic face (Debian's fonts-ipafont-gothic) in an ImGui font atlas: ImGui's own font
// has no kana or kanji. Primary thread, with the atlas's context current.
#include <imgui.h>

#include <string_view>

// Adds the face at pixels height with the given glyph ranges (kept alive by the caller until the
// atlas is built): IPA Gothic, or its proportional face first when asked; ImGui's own font when
// no Japanese face is installed. False in that case.
bool AddJapaneseFont(ImFontAtlas& atlas, float pixels, const ImWchar* ranges, bool proportional = false);

// Glyph ranges of ImGui's Latin set plus every character of the texts added: an atlas built from
// them is small and quick to make.
class CGlyphRanges {
public:
    CGlyphRanges();
    void Add(std::string_view utf8);
    // The ranges, valid while this object lives and no text is added.
    const ImWchar* Build();

private:
    ImFontGlyphRangesBuilder m_Builder;
    ImVector<ImWchar> m_Ranges;
};
