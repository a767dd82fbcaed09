#pragma once
// The font dialog's model: entry 0 "デフォルト" (the game's DefaultFont), then the installed
// Japanese families except the system's bitmap ones and vertical-writing ("@") names. The
// preview shows "あいう 漢字" in the chosen face, drawn by the glyph layer. OK with entry 0
// stores TextFontIsDefault 1 and TextFont = DefaultFont, otherwise TextFontIsDefault 0 and
// TextFont = the preview's face, so a TextFont that is no longer installed (no entry selected)
// is kept. The font manager's player face (font -1) follows at once.
#include "foundation/services/UserSettings.h"
#include "platform/dialog/OptionDialogViews.h"

#include <string>
#include <vector>

class QFontDialog : public IFontView {
public:
    // The preview field in pixels, and the letter size drawn in it.
    static constexpr int kPreviewWidth = 212;
    static constexpr int kPreviewHeight = 40;
    static constexpr int kPreviewLetterSize = 28;

    // families: the installed families in code page 932 (ListJapaneseFontFamilies()).
    QFontDialog(QUserSettings& settings, std::string defaultFont, const std::vector<std::string>& families);

    const std::vector<std::string>& GetEntries() const override { return m_Entries; }
    // -1 while no entry is selected.
    int GetSelection() const override { return m_Selection; }
    void Select(int index) override;
    // Drawn again after the face changed.
    const CPreviewPicture& GetPreview() override;
    const std::string& GetPreviewName() const { return m_PreviewName; }
    void Ok();

private:
    QUserSettings& m_Settings;
    std::string m_DefaultFont;
    std::vector<std::string> m_Entries;
    int m_Selection = -1;
    std::string m_PreviewName;
    std::string m_DrawnName;
    bool m_Drawn = false;
    CPreviewPicture m_Preview;
};
