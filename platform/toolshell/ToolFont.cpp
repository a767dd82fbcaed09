#include "platform/toolshell/ToolFont.h"

#include "platform/imgui/JapaneseFont.h"

#include <string_view>

void CToolFont::AddTo(ImFontAtlas& atlas, const std::vector<std::string>& utf8Texts)
{
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesJapanese());
    // Full-width forms, arrows, marks and box drawing the forms and names use beside the kana.
    static const ImWchar kMarks[] = {0x2010, 0x2312, 0x2500, 0x25FF, 0x3000, 0x30FF, 0xFF00, 0xFFEF, 0};
    builder.AddRanges(kMarks);
    // Each text up to a NUL byte only: code point 0 in the ranges would end the list.
    for (const std::string& text : utf8Texts) {
        const std::string_view shown = std::string_view(text).substr(0, text.find('\0'));
        builder.AddText(shown.data(), shown.data() + shown.size());
    }
    m_Ranges.clear();
    builder.BuildRanges(&m_Ranges);
    AddJapaneseFont(atlas, kToolFontPixels, m_Ranges.Data, /*proportional=*/true);
}
