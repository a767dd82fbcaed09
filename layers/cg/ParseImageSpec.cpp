/*
 * Splits a picture text into a folder, an option block and a name, or into a generated plain
 * picture. ParseImageSpec finds where the folder ends and lets ParseOption read one option and
 * skip past the block's closing ':'. Then either ParseGenerated reads the size, colour and alpha,
 * or the folder and name are joined into the file name.
 */
#include <string>

#include "foundation/debug/DebugReport.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/services/ScreenSize.h"
#include "layers/cg/ImageSpec.h"
#include "platform/text/Cp932LeadByte.h"
#include "script/file/DefinitionValueParsers.h"

namespace {

// The end of the folder part: one past the last '\' or '/' before the name part begins (at the
// first '<', or a ':' that is not a drive letter's), trail bytes never taken as separators.
size_t FolderEnd(std::string_view text)
{
    size_t folderEnd = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Example: in "C:\img\:+:a.bmp" the ':' at index 1 belongs to the drive and the one at
        // index 7 ends the scan, so the folder is "C:\img\".
        if (c == '\0' || c == '<' || (c == ':' && i != 1))
            break;
        if (c == '\\' || c == '/')
            folderEnd = i + 1;
        i += Cp932CharLength(text, i);
    }
    return folderEnd;
}

bool ParseOption(std::string_view text, std::string_view& rest, QImageSpec& out, std::string_view whole)
{
    size_t i = 1;  // past ':' or '|'
    while (i < text.size() && text[i] == ' ')
        ++i;
    // An opener followed by nothing, or only by spaces, sets no option and is accepted.
    if (i < text.size() && text[i] != '\0') {
        const char option = text[i++];
        switch (option) {
        case '+':
            out.m_DrawMode = 1;
            break;
        case '-':
            out.m_DrawMode = 2;
            break;
        case '@': {
            out.m_KeyMode = 1;
            // The index moves by what each parser took, and a missing ",y" leaves m_KeyY at its
            // reset value of 0.
            i += ParseDecimal(text.substr(i), out.m_KeyX);
            if (i < text.size() && text[i] == ',') {
                ++i;
                i += ParseDecimal(text.substr(i), out.m_KeyY);
            }
            break;
        }
        case '&':
            out.m_KeyMode = 2;
            i += ParseColorBGR(text.substr(i), out.m_KeyColor);
            break;
        default:
            ReportErrorF("画像の読み込みオプションに誤りがあります.%s", ShownFilePath(whole).c_str());
            return false;
        }
    }
    // The name follows the block's closing ':'; without one the name part is empty.
    const size_t close = text.find(':', i);
    // Without a closing ':', the name is empty and the file name becomes the folder alone.
    rest = close == std::string_view::npos ? std::string_view() : text.substr(close + 1);
    return true;
}

void ParseGenerated(std::string_view text, QImageSpec& out)
{
    size_t i = 1;  // past '<'
    // Width and height start at the screen's, so "<320" keeps the screen height; a part cut short
    // leaves every later field at its default.
    i += ParseDecimal(text.substr(i), out.m_Width);
    if (i < text.size() && text[i] == '*') {
        ++i;
        i += ParseDecimal(text.substr(i), out.m_Height);
    }
    if (i >= text.size() || text[i] != ':')
        return;
    ++i;
    i += ParseColorRGB(text.substr(i), out.m_FillColor);
    if (i >= text.size() || text[i] != ':')
        return;
    ++i;
    std::int32_t alpha = -1;
    ParseDecimal(text.substr(i), alpha);
    // An alpha in 0..255 goes into the top byte and drops any colour key option read before; any
    // other value leaves the picture without alpha.
    if (alpha >= 0 && alpha <= 255) {
        out.m_KeyMode = 0;
        out.m_Alpha = true;
        out.m_FillColor |= static_cast<std::uint32_t>(alpha) << 24;
    }
}

} // namespace

bool ParseImageSpec(std::string_view text, QImageSpec& out)
{
    // The text ends at its first zero byte, as a C string would.
    const std::string_view whole = text.substr(0, text.find('\0'));
    out = QImageSpec{};
    const QScreenSize screen = GetScreenSize();
    out.m_Width = screen.width;
    out.m_Height = screen.height;

    const size_t folderEnd = FolderEnd(whole);
    const std::string_view folder = whole.substr(0, folderEnd);
    std::string_view rest = whole.substr(folderEnd);
    if (!rest.empty() && (rest.front() == ':' || rest.front() == '|')) {
        // rest is both the input and the output here; ParseOption reads its own copy before it
        // reassigns rest.
        if (!ParseOption(rest, rest, out, whole))
            return false;
    }
    if (!rest.empty() && rest.front() == '<') {
        // Returns before the name is set, so m_FileName stays empty and any folder is dropped.
        ParseGenerated(rest, out);
        return true;
    }
    out.m_FileName.assign(folder);
    out.m_FileName.append(rest);
    return true;
}
