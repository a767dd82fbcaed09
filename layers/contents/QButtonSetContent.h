#pragma once
// The part shared by the button content (".qbt") and the clickable map (".qcm"): while a
// script waits on the layer, the buttons of the cell control take input; the first decided
// value (a button, cancel or a click outside) goes to the game's LastSelect, taken by the layer
// in the frame the cell control decides, and that ends the wait.
// Both answer the script's enable, show and decide changes and the hovered button.
#include "layers/contents/QCellContent.h"

class QButtonSetContent : public QCellContent {
public:
    // Busy only while input is on and nothing is decided: a set without buttons, or one never
    // enabled, holds no wait.
    bool IsBusy() override;
    // A decision is taken once: it goes to LastSelect and input goes off with it.
    void TakeDecision() override;
    void EnableInput() override;
    void DisableInput() override;

    void SetButtonEnabled(int button, bool enabled) override;
    void SetButtonVisible(int button, bool shown) override;
    void SetButtonDecides(int button, bool decides) override;
    int GetHoverButton() override;
};
