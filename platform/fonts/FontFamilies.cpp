/*
 * Lists the Japanese-capable outline font families through fontconfig. Each family is named by
 * FamilyOf and kept only once, and only when its name converts to code page 932.
 */
#include "platform/fonts/FontFamilies.h"

#include "platform/fonts/FontconfigDeleters.h"
#include "platform/text/Cp932Text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The font's family name in Japanese when it has one, else its first; empty when none.
std::string FamilyOf(FcPattern* font)
{
    FcChar8* first = nullptr;
    FcChar8* name = nullptr;
    // FC_FAMILY and FC_FAMILYLANG are parallel lists, so the language at index i belongs to the
    // family name at index i.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (i == 0)
            first = name;
        FcChar8* lang = nullptr;
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch && lang &&
            std::strcmp(reinterpret_cast<const char*>(lang), "ja") == 0)
            return reinterpret_cast<const char*>(name);
    }
    return first ? reinterpret_cast<const char*>(first) : std::string();
}

} // namespace

std::vector<std::string> ListJapaneseFontFamilies()
{
    std::vector<std::string> families;
    if (!FcInit())
        return families;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Only family names and their languages are fetched, which is all FamilyOf reads.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        const std::string utf8 = FamilyOf(fonts->fonts[i]);
        std::string cp932;
        if (utf8.empty() || !Utf8ToCp932(utf8, cp932))
            continue;
        // Duplicates are dropped by a linear search of the converted names, so each name stays at
        // its first occurrence.
        if (std::find(families.begin(), families.end(), cp932) == families.end())
            families.push_back(std::move(cp932));
    }
    return families;
}
