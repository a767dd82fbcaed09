/*
 * Forwards the layer's button calls to the cell control, and each call does nothing while no
 * control is attached. The wait is read from the control's button input state. It stays busy while
 * input is on and m_Decided is still kButtonNone. TakeDecision copies a decided value into the
 * system core's LastSelect and then turns the buttons off, so a second call finds input off and
 * returns.
 */
#include "layers/contents/QButtonSetContent.h"

#include "foundation/services/SystemCore.h"

bool QButtonSetContent::IsBusy()
{
    return m_CellControl && m_CellControl->IsButtonInputOn() &&
           m_CellControl->GetButtonInputState().m_Decided == kButtonNone;
}

void QButtonSetContent::TakeDecision()
{
    if (!m_CellControl || !m_CellControl->IsButtonInputOn())
        return;
    const int decided = m_CellControl->GetButtonInputState().m_Decided;
    if (decided == kButtonNone)
        return;
    // Input still goes off without a system core, so the wait ends even though no value is stored.
    if (QSystemCore* core = GetSystemCore())
        core->LastSelect = decided;
    m_CellControl->EnableButtons(false);
}

void QButtonSetContent::EnableInput()
{
    if (m_CellControl)
        m_CellControl->EnableButtons(true);
}

void QButtonSetContent::DisableInput()
{
    if (m_CellControl)
        m_CellControl->EnableButtons(false);
}

void QButtonSetContent::SetButtonEnabled(int button, bool enabled)
{
    if (m_CellControl)
        m_CellControl->SetButtonEnabled(button, enabled);
}

void QButtonSetContent::SetButtonVisible(int button, bool shown)
{
    if (m_CellControl)
        m_CellControl->SetButtonVisible(button, shown);
}

void QButtonSetContent::SetButtonDecides(int button, bool decides)
{
    if (m_CellControl)
        m_CellControl->SetButtonDecides(button, decides);
}

// -1 stands for no hovered button when no cell control is attached.
int QButtonSetContent::GetHoverButton() { return m_CellControl ? m_CellControl->GetButtonInputState().m_Hover : -1; }
