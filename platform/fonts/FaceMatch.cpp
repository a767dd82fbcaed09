/*
 * Finds the installed font file for a face name written in code page 932. The name is decoded once
 * into code points. These give both a normalised key for the table of usual Windows Japanese faces
 * and a UTF-8 name for fontconfig. Resolve tries the table, then fontconfig's Japanese answer,
 * then IPAGothic. Every fontconfig answer is checked against what the file itself reports, and
 * each name's result is cached for the process behind one mutex.
 */
#include "platform/fonts/FaceMatch.h"

#include "platform/fonts/FontconfigDeleters.h"
#include "platform/text/Cp932CodePoints.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Writes each code point as one to four UTF-8 bytes chosen by its size, without checking for
// surrogates or values past the Unicode range; for example U+00E9 becomes 0xC3 0xA9.
std::string EncodeUtf8(const std::u32string& text)
{
    std::string s;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return s;
}

// Blanks dropped, full-width Latin folded to ASCII, ASCII letters upper-cased.
std::u32string NormaliseName(const std::vector<char32_t>& name)
{
    std::u32string key;
    for (char32_t cp : name) {
        if (cp == U' ' || cp == U'\u3000')
            continue;
        // The full-width block maps one for one onto ASCII 0x21 to 0x7E before the upper-casing
        // below, so a full-width small letter is upper-cased too: U+FF4D becomes 0x6D, then 'M',
        // and "ＭＳ ゴシック" becomes "MSゴシック".
        if (cp >= 0xFF01 && cp <= 0xFF5E)
            cp = cp - 0xFF01 + 0x21;
        if (cp >= U'a' && cp <= U'z')
            cp = cp - U'a' + U'A';
        key += cp;
    }
    return key;
}

struct KnownFace {
    std::u32string_view key;
    const char* family;
};

// Keys are written already normalised, so plain equality against NormaliseName's result finds
// them.
constexpr std::array<KnownFace, 9> kKnownFaces = {{
    {U"MSゴシック", "IPAGothic"},
    {U"MS明朝", "IPAMincho"},
    {U"MSPゴシック", "IPAPGothic"},
    {U"MSP明朝", "IPAPMincho"},
    {U"MSGOTHIC", "IPAGothic"},
    {U"MSMINCHO", "IPAMincho"},
    {U"MSPGOTHIC", "IPAPGothic"},
    {U"MSPMINCHO", "IPAPMincho"},
    {U"MSUIGOTHIC", "IPAPGothic"},
}};

constexpr const char* kFallbackFamily = "IPAGothic";

bool EqualsIgnoringCase(const char* a, const char* b)
{
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a), reinterpret_cast<const FcChar8*>(b)) == 0;
}

using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's best regular face for a family name (and a language, when given), or empty.
std::optional<FaceFile> MatchRegular(const char* family, const char* lang)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang)
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    // FcFontMatch answers with its closest font even for an unknown family, so a face found here
    // does not prove the family; callers check the file.
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    FaceFile face;
    face.path = reinterpret_cast<const char*>(file);
    int index = 0;
    // A missing index leaves 0, the first face of the file.
    if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &index) == FcResultMatch)
        face.index = index;
    FcChar8* name = nullptr;
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &name) == FcResultMatch && name)
        face.family = reinterpret_cast<const char*>(name);
    return face;
}

// What the font file itself says of the face: its family names and its characters. fontconfig
// substitutes freely, so an answer is checked against the file.
Pattern QueryFile(const FaceFile& face)
{
    return Pattern(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.c_str()), face.index, nullptr, nullptr));
}

// The installed face of exactly this family (any of its names), or empty.
std::optional<FaceFile> FindFamily(const char* family)
{
    auto face = MatchRegular(family, nullptr);
    if (!face)
        return std::nullopt;
    const Pattern check = QueryFile(*face);
    bool same = false;
    FcChar8* name = nullptr;
    // The file may list several family names; any one equal to the asked name, ignoring case,
    // accepts it, and the result then reports the asked spelling.
    for (int i = 0; check && FcPatternGetString(check.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
        same = same || EqualsIgnoringCase(reinterpret_cast<const char*>(name), family);
    if (!same)
        return std::nullopt;
    face->family = family;
    return face;
}

// fontconfig's Japanese face for a name, when it can show kana and kanji.
std::optional<FaceFile> FindJapaneseFace(const std::string& utf8Name)
{
    auto face = MatchRegular(utf8Name.c_str(), "ja");
    if (!face)
        return std::nullopt;
    const Pattern check = QueryFile(*face);
    FcCharSet* charset = nullptr;
    // A file whose query or character set cannot be read counts as not covering.
    const bool covers = check && FcPatternGetCharSet(check.get(), FC_CHARSET, 0, &charset) == FcResultMatch &&
                        FcCharSetHasChar(charset, 0x3042) && FcCharSetHasChar(charset, 0x30A2) &&
                        FcCharSetHasChar(charset, 0x65E5);
    if (!covers)
        return std::nullopt;
    return face;
}

std::optional<FaceFile> Resolve(const std::u32string& key, const std::string& utf8Name)
{
    for (const KnownFace& known : kKnownFaces) {
        // A known name never falls through to fontconfig's guess: when its IPA face is missing,
        // the result is IPAGothic or empty.
        if (known.key == key) {
            if (auto face = FindFamily(known.family))
                return face;
            return FindFamily(kFallbackFamily);
        }
    }
    if (!utf8Name.empty()) {
        if (auto face = FindJapaneseFace(utf8Name))
            return face;
    }
    return FindFamily(kFallbackFamily);
}

} // namespace

std::optional<FaceFile> MatchFace(std::string_view cp932Name)
{
    static std::mutex mutex;
    static std::vector<std::pair<std::string, std::optional<FaceFile>>> cache;
    std::lock_guard lock(mutex);
    // The cache is searched linearly by the raw bytes, so names differing only in blanks or case
    // get entries of their own, though they resolve alike.
    for (const auto& [name, face] : cache) {
        if (name == cp932Name)
            return face;
    }
    // Runs once, on the first uncached lookup and under the mutex; if FcInit fails, each uncached
    // name returns empty without being cached.
    static const bool ready = [] {
        if (!FcInit())
            return false;
        // fontconfig keeps its configuration until FcFini; give it back when the process ends.
        std::atexit(FcFini);
        return true;
    }();
    if (!ready)
        return std::nullopt;
    std::vector<char32_t> points;
    DecodeCp932(cp932Name, points);
    std::u32string text(points.begin(), points.end());
    auto face = Resolve(NormaliseName(points), EncodeUtf8(text));
    // Empty results are cached too, so a name with no face is resolved only once.
    cache.emplace_back(std::string(cp932Name), face);
    return face;
}
