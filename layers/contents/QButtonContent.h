#pragma once
// Kind 2 (".qbt"): numbered draw positions that are push buttons, switches, radio buttons or
// free animations, with the pictures of a CG definition, the button keys, the buttons' sound
// effects and the animation programs of its labels. "#BFC" numbers the draw positions (a
// button number, or -1 for a free animation), "#BMS" makes switches, "#BMG" radio buttons of a
// group, "#BBP" places the free animations.
#include <vector>

#include "layers/buttons/QButtonDefList.h"
#include "layers/contents/QButtonSetContent.h"

class QButtonContent : public QButtonSetContent {
public:
    int Load(const std::string& fileName) override;

    void SetButtonPosition(int button, int x, int y) override;
    void SetButtonChecked(int button, bool checked) override;
    // Restarts a free animation's draw position with another animation at its place.
    void SetDrawAnime(int drawNumber, int animation) override;
    int GetDecidedButton() override;
    bool IsButtonChecked(int button) override;
    int GetChangedButton() override;
    int GetCheckedInGroup(int group) override;
    int GetChangedInGroup(int group) override;

    struct DrawEntry {
        bool m_IsAnime = false;
        int m_Record = -1;  // index into the records read (buttons)
        int m_Anime = -1;   // free animations: the animation and its place
        int m_X = 0;
        int m_Y = 0;
    };
    const std::vector<DrawEntry>& GetDrawEntries() const { return m_DrawEntries; }

private:
    // Reads "#BFC" to "#BBP" into the draw entries and into the (empty) records.
    void ReadDrawNumbers(QButtonDefList& records);

    std::vector<DrawEntry> m_DrawEntries;
};
