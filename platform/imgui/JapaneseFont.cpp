/*
 * Puts a Japanese face into an ImGui atlas by trying fixed font files in order, with ImGui's own
 * font as the fallback. It also builds glyph ranges from ImGui's Latin set plus every character of
 * the texts added.
 */
#include "platform/imgui/JapaneseFont.h"

#include <filesystem>

namespace {

constexpr const char* kJapaneseFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
constexpr const char* kProportionalJapaneseFont = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

bool AddFontFile(ImFontAtlas& atlas, const char* path, float pixels, const ImWchar* ranges)
{
    std::error_code error;
    // A failed existence check counts as absent, so no missing file is handed to ImGui.
    return std::filesystem::exists(path, error) && atlas.AddFontFromFileTTF(path, pixels, nullptr, ranges);
}

} // namespace

bool AddJapaneseFont(ImFontAtlas& atlas, float pixels, const ImWchar* ranges, bool proportional)
{
    // When the proportional face is missing, the list is tried next, and the list holds that same
    // file again.
    if (proportional && AddFontFile(atlas, kProportionalJapaneseFont, pixels, ranges))
        return true;
    for (const char* path : kJapaneseFonts)
        if (AddFontFile(atlas, path, pixels, ranges))
            return true;
    // Only the pixel size carries over; the given ranges are not passed to the default font.
    ImFontConfig config;
    config.SizePixels = pixels;
    atlas.AddFontDefault(&config);
    return false;
}

CGlyphRanges::CGlyphRanges()
{
    // ImGui's Latin set: Basic Latin and Latin-1.
    static const ImWchar kLatin[] = {0x0020, 0x00FF, 0};
    m_Builder.AddRanges(kLatin);
}

void CGlyphRanges::Add(std::string_view utf8)
{
    // Up to a NUL byte only: code point 0 in the ranges would end the list.
    utf8 = utf8.substr(0, utf8.find('\0'));
    m_Builder.AddText(utf8.data(), utf8.data() + utf8.size());
}

const ImWchar* CGlyphRanges::Build()
{
    // Cleared first so that Build may run again after more Add calls; a pointer from an earlier
    // Build is then stale.
    m_Ranges.clear();
    m_Builder.BuildRanges(&m_Ranges);
    return m_Ranges.Data;
}
