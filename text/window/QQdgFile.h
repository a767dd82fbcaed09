#pragma once
// Kind 5 (".qdg"): a small window with a message and choice buttons that the layer manager
// opens as a new top layer. The whole message is laid out and drawn when it is handed over;
// the dialog then waits until one of its buttons is decided; taking the decision stores the
// decided value as the game's last selection, the dialog stops being busy, and the layer manager
// closes it.
#include <cstdint>
#include <string>

#include "layers/contents/QCellContent.h"
#include "text/block/QTextBlock.h"
#include "text/strings/QScreenStringTable.h"
#include "text/window/QTextWindowState.h"

class QQdgFile : public QCellContent {
public:
    int Load(const std::string& fileName) override;
    // Busy until a button (or the cancel the file allows) decides.
    bool IsBusy() override;
    // The decided value becomes the dialog's result and the game's LastSelect; input ends.
    void TakeDecision() override;
    void EnableInput() override { Activate(); }
    void DisableInput() override { Deactivate(); }
    void ShowText(const std::string& message, bool alreadyRead) override { RunDialog(message, alreadyRead); }
    int GetDecidedButton() override { return m_Result; }

    void Activate();
    void Deactivate();
    // Lays out and draws the whole message and starts the choice.
    void RunDialog(const std::string& message, bool alreadyRead);

    const QTextWindowState& GetState() const { return m_State; }

private:
    bool ShowNextSegment();
    void StartChoice();

    QScreenStringTable m_Strings;
    QTextBlock m_Block;
    QTextWindowState m_State;
    bool m_CancelDecides = false;     // "#BCP": a cancel decides -2
    bool m_HasOtherButtons = false;   // a button below 100 is bound
    bool m_ChoicePlaced = false;      // a selectable choice item got its button
    bool m_NoButtons = false;         // input found no button: never busy
    int m_Result = -1;                // the decided value, once decided
};
