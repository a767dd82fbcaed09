/*
 * Builds the font list from the installed families, tracks the selected entry and the face shown
 * in the preview, and redraws the preview picture only when that face changes. Ok stores the
 * choice into the user settings and passes it at once to the font manager, if one exists.
 */
#include "core/options/QFontDialog.h"

#include "platform/fonts/GlyphFont.h"
#include "platform/text/Cp932LeadByte.h"
#include "text/fonts/QQftFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kPreviewText = "あいう 漢字";
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Letter case aside for single-byte letters only: the trail byte of a double-byte character
// may fall on 'A'-'Z' and must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        // The sizes are equal, so stepping by a's character lengths keeps both strings in step: a
        // double-byte character is compared byte for byte, a single byte by lower case.
        const std::size_t length = Cp932CharLength(a, i);
        if (length == 2) {
            if (a.compare(i, 2, b, i, 2) != 0)
                return false;
        } else if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
        i += length;
    }
    return true;
}

// The system's bitmap faces and vertical-writing names are no choice for message text.
bool IsListed(const std::string& family)
{
    static constexpr std::array<std::string_view, 4> kLeftOut = {"System", "Terminal", "FixedSys", "Small Fonts"};
    if (family.empty() || family.front() == '@')
        return false;
    return std::none_of(kLeftOut.begin(), kLeftOut.end(),
                        [&](std::string_view name) { return EqualsIgnoringCase(name, family); });
}

// The list's select-by-text: the first entry that begins with the text (letter case aside).
int FindByPrefix(const std::vector<std::string>& entries, const std::string& text)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].size() >= text.size() && EqualsIgnoringCase(std::string_view(entries[i]).substr(0, text.size()), text))
            return static_cast<int>(i);
    return -1;
}

} // namespace

QFontDialog::QFontDialog(QUserSettings& settings, std::string defaultFont, const std::vector<std::string>& families)
    : m_Settings(settings), m_DefaultFont(std::move(defaultFont))
{
    m_Entries.emplace_back("デフォルト");
    for (const std::string& family : families)
        if (IsListed(family))
            m_Entries.push_back(family);
    if (settings.TextFontIsDefault != 0) {
        m_PreviewName = m_DefaultFont;
        m_Selection = 0;
    } else {
        m_PreviewName = settings.TextFont;
        // -1 when no entry starts with the saved face, while the preview still shows that face.
        m_Selection = FindByPrefix(m_Entries, settings.TextFont);
    }
}

void QFontDialog::Select(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Entries.size())
        return;
    m_Selection = index;
    m_PreviewName = index == 0 ? m_DefaultFont : m_Entries[static_cast<std::size_t>(index)];
}

const CPreviewPicture& QFontDialog::GetPreview()
{
    // The cached picture is returned while the face is unchanged; each redraw raises serial so the
    // view can tell a new picture from the old.
    if (m_Drawn && m_DrawnName == m_PreviewName)
        return m_Preview;
    m_Drawn = true;
    m_DrawnName = m_PreviewName;
    m_Preview.width = kPreviewWidth;
    m_Preview.height = kPreviewHeight;
    // The field is filled white before the font is made, so a face that fails or measures empty
    // leaves a blank white picture.
    m_Preview.pixels.assign(static_cast<std::size_t>(kPreviewWidth) * kPreviewHeight, kWhite);
    ++m_Preview.serial;

    GlyphFontRequest request;
    request.faceName = m_PreviewName;
    request.size = kPreviewLetterSize;
    const auto font = GlyphFont::Create(request);
    if (!font)
        return m_Preview;
    int width = 0, height = 0;
    font->Measure(kPreviewText, width, height);
    if (width <= 0 || height <= 0)
        return m_Preview;
    std::vector<std::uint32_t> letters(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    font->Draw(kPreviewText, 1, GlyphTarget{letters.data(), width, height, width});
    // Centred both ways, black on white; what does not fit is cut.
    const int left = (kPreviewWidth - width) / 2;
    const int top = (kPreviewHeight - height) / 2;
    for (int y = 0; y < height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= kPreviewHeight)
            continue;
        for (int x = 0; x < width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= kPreviewWidth)
                continue;
            // The low byte of each drawn pixel is its ink: ink 255 gives grey 0 (black), ink 0
            // leaves white.
            const std::uint32_t ink = letters[static_cast<std::size_t>(y) * width + x] & 0xFF;
            const std::uint32_t grey = 255 - ink;
            m_Preview.pixels[static_cast<std::size_t>(ty) * kPreviewWidth + tx] = 0xFF000000 | grey << 16 | grey << 8 | grey;
        }
    }
    return m_Preview;
}

void QFontDialog::Ok()
{
    // Selection -1 falls to the else branch, where the preview name is still the saved TextFont.
    if (m_Selection == 0) {
        m_Settings.TextFontIsDefault = 1;
        m_Settings.TextFont = m_DefaultFont;
    } else {
        m_Settings.TextFontIsDefault = 0;
        m_Settings.TextFont = m_PreviewName;
    }
    // Letters drawn from now on take the new face, not only after a restart.
    if (QQftFile* fonts = QQftFile::Get())
        fonts->SetPlayerFace(m_Settings.TextFont);
}
