/*
 * Binds the cells of a window's button roles to button records and answers the window's button
 * queries through its cell control. BindWindowButtons makes one record per distinct role from the
 * first control button to the last button, lets the file's button keys fill the records, sets the
 * set's outside and cancel flags by window kind, and then binds each cell to the record of its
 * role. Choice buttons are handled later, one per item of a choice page: PlaceChoiceButton copies
 * a bound record and moves the copy over the item.
 */
#include "text/window/WindowButtons.h"

#include "foundation/input/InputState.h"
#include "foundation/services/InputService.h"
#include "layers/buttons/QButtonDef.h"
#include "layers/buttons/ReadButtonDefs.h"
#include "layers/cells/QCellControl.h"
#include "text/window/QTextWindowState.h"
#include "text/window/WindowKeys.h"

namespace {

// Control buttons that toggle: window mode, full screen, skipping read lines.
bool IsSwitchRole(std::int32_t role) { return role == 22 || role == 23 || role == 33; }

} // namespace

void BindWindowButtons(QScriptFile& file, QCellControl& control, const std::vector<std::int32_t>& roles,
                       int firstHandle, bool textWindow)
{
    // One record for each button role of the file, before the button keys change them.
    QButtonDefList records;
    for (std::int32_t role : roles) {
        // Pictures, text, the icon, roles 3 to 9 and screen-string roles get no record. A role
        // listed twice keeps a single record.
        if (role < kRoleFirstControlButton || role > kRoleLastButton || FindButtonDef(records, role) != -1)
            continue;
        QButtonDef& record = records.Add(role);
        record.m_Type = textWindow && IsSwitchRole(role) ? kButtonSwitch : kButtonPush;
    }
    QButtonSetDef set;
    ReadButtonDefs(file, records, set);
    if (textWindow) {
        set.m_Cancel = true;
        set.m_Outside = true;
    } else {
        set.m_Outside = false;
    }
    control.SetButtonSetDef(set);
    control.SetSoundEffects(file);
    // Cell i is draw handle firstHandle + i. Only cells whose role got a record are bound.
    for (std::size_t i = 0; i < roles.size(); ++i) {
        const int index = FindButtonDef(records, roles[i]);
        if (roles[i] >= kRoleFirstControlButton && index >= 0)
            control.SetButton(firstHandle + static_cast<int>(i), &records[static_cast<std::size_t>(index)]);
    }
}

bool HasWindowButtons(const QCellControl& control) { return control.CountButtons() > 0; }

bool EnableWindowButtons(QCellControl& control, bool on)
{
    if (!HasWindowButtons(control))
        return false;
    control.EnableButtons(on);
    return true;
}

int WindowDecidedValue(QCellControl& control, bool outsideDecides, bool cancelDecides)
{
    // With buttons, the control's own decided value counts. Without buttons, the frame's decide is
    // checked before its cancel, so pressing both with outsideDecides set gives -3.
    if (HasWindowButtons(control))
        return control.GetButtonInputState().m_Decided;
    const QInputState* input = GetInputState();
    if (!input)
        return kDecidedNone;
    if (outsideDecides && input->IsDecidePushed())
        return kDecidedOutside;
    if (cancelDecides && input->IsCancelPushed())
        return kDecidedCancel;
    return kDecidedNone;
}

int WindowChangedButton(QCellControl& control) { return control.GetButtonInputState().m_Changed; }

bool IsWindowButtonChecked(QCellControl& control, int number) { return control.IsButtonChecked(number); }

void SetWindowButtonChecked(QCellControl& control, int number, bool checked) { control.SetButtonChecked(number, checked); }

bool PlaceChoiceButton(QCellControl& control, int number, const QChoiceItem& item)
{
    // Past the last button role no cell has a record: a page of thousands of items looks for
    // none of them among thousands of letters.
    if (number > kRoleLastButton)
        return false;
    const QButtonDef* record = control.GetButtonDef(number);
    if (!record)
        return false;
    // Works on a copy, so the bound record keeps its own position and flags. The cleared hit map
    // leaves hit-testing to the item's width and height.
    QButtonDef copy = *record;
    copy.m_X = item.x;
    copy.m_Y = item.y;
    copy.m_Enabled = item.selectable;
    copy.m_Checked = false;
    copy.m_Visible = true;
    copy.m_Decides = true;
    copy.m_HitKind = 0;
    copy.m_HitWidth = item.width;
    copy.m_HitHeight = item.height;
    copy.m_HitMap.clear();
    control.SetButton(control.FindButton(number), &copy);
    return true;
}

void HideChoiceButton(QCellControl& control, int number)
{
    if (number > kRoleLastButton)
        return;
    // FindButton may fail; in that case the button is only hidden.
    control.SetButtonVisible(number, false);
    const int handle = control.FindButton(number);
    if (handle >= 0)
        control.SetAnime(handle, -1);
}
