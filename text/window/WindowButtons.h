#pragma once
// What the message windows use of their cell control's buttons: the decided value, the last
// changed button, the checked switches of the control buttons, and the choice buttons placed
// over the items of a choice page.
//
// A window whose cell control carries no button takes the decide and cancel inputs of the
// frame itself: a decide is a decide outside every button (-3) and a cancel is -2 when the
// window lets cancel decide. Without that a window with no button could never be clicked on.
#include <cstdint>
#include <vector>

class QCellControl;
class QScriptFile;
struct QChoiceItem;

enum QDecidedValue : int {
    kDecidedNone = -1,
    kDecidedCancel = -2,
    kDecidedOutside = -3,
};

// The roles of "#TFC" made into button records, the button keys of the file read into them,
// and each cell of a button role bound to its record (cell i is draw handle firstHandle + i).
// textWindow: control buttons 22, 23 and 33 are switches, and a decide outside every button
// and a cancel always decide; a dialog has push buttons only, decides nothing outside its
// buttons and cancels only with "#BCP".
void BindWindowButtons(QScriptFile& file, QCellControl& control, const std::vector<std::int32_t>& roles,
                       int firstHandle, bool textWindow);
// Input on or off; false when the cell control has no button.
bool EnableWindowButtons(QCellControl& control, bool on);
bool HasWindowButtons(const QCellControl& control);
// This frame's decided value (a button number, or one of QDecidedValue). The two flags say
// what a window without buttons makes of a decide and of a cancel.
int WindowDecidedValue(QCellControl& control, bool outsideDecides, bool cancelDecides);
int WindowChangedButton(QCellControl& control);
bool IsWindowButtonChecked(QCellControl& control, int number);
void SetWindowButtonChecked(QCellControl& control, int number, bool checked);
// The record of the button number placed over the item, enabled when the item is
// selectable, visible and deciding, hit-tested by the item's rectangle. False when the cell
// control has no record of that number, as for every number past the last button role (a
// window binds its buttons from the roles of "#TFC" only).
bool PlaceChoiceButton(QCellControl& control, int number, const QChoiceItem& item);
// Hides the button and frees the animation of its handle.
void HideChoiceButton(QCellControl& control, int number);
