/*
 * Checks how GlyphFont::Create resolves requested face names, given as CP932 bytes, to installed
 * families. Windows Japanese face names map to the matching IPA family whether they use full-width
 * or ASCII letters, have blanks or not, and in any letter case. Other names keep their own family
 * only when it has Japanese coverage and otherwise fall back to a Japanese one. Sizes below one
 * are refused.
 */
#include "platform/fonts/GlyphFont.h"
#include "platform/text/Cp932Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string FaceCp932(std::string_view utf8)
{
    std::string out;
    EXPECT_TRUE(Utf8ToCp932(utf8, out)) << utf8;
    return out;
}

std::string FamilyFor(std::string_view utf8Name)
{
    auto font = GlyphFont::Create({FaceCp932(utf8Name), 28});
    // "(none)" marks a failed Create, so it is never mistaken for a real family.
    return font ? font->FamilyName() : "(none)";
}

TEST(FaceMatch, WindowsJapaneseFacesMapToTheIpaFaces)
{
    struct Case { const char* name; const char* family; };
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},     // fontconfig alone would answer DejaVu here
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳゴシック", "IPAGothic"},         // blanks do not matter
        {"MS PGothic", "IPAPGothic"},
        {"ms mincho", "IPAMincho"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FamilyFor(c.name), c.family) << c.name;
}

TEST(FaceMatch, OtherNamesNeedJapaneseCoverage)
{
    EXPECT_EQ(FamilyFor("IPAPMincho"), "IPAPMincho");
    // DejaVu is installed but has no kana: the Japanese default takes its place.
    const std::string dejavu = FamilyFor("DejaVu Sans");
    EXPECT_NE(dejavu.find("IPA"), std::string::npos) << dejavu;
    EXPECT_NE(FamilyFor(""), "(none)");
    // An unknown name still yields a font rather than null.
    EXPECT_NE(FamilyFor("No Such Face 12345"), "(none)");
}

TEST(FaceMatch, RefusesSizesBelowOne)
{
    // Both zero and negative sizes give null.
    EXPECT_EQ(GlyphFont::Create({FaceCp932("ＭＳ ゴシック"), 0}), nullptr);
    EXPECT_EQ(GlyphFont::Create({FaceCp932("ＭＳ ゴシック"), -28}), nullptr);
}

} // namespace
