// The open page's step: the slot list, the confirmation, the busy effect and the load or save.
#include "foundation/app/MessageBox.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/SaveSlots.h"
#include "text/savepage/QQsvFile.h"

// Runs one step of the state kept in m_SubState: the slot list waits for a cell, tab or return
// button, the confirmation waits for OK or Cancel, the busy effect fades in, and the act loads or
// saves and then either closes the page or goes back to the list.
void QQsvFile::Update()
{
    // Nothing is chosen before the layer manager hands the page its input.
    if (!m_Busy || !m_Usable || !m_InputEnabled)
        return;
    QCellControl& cells = *m_CellControl;
    const int decided = cells.GetButtonInputState().m_Decided;
    switch (m_SubState) {
    case kSlotList:
        if (decided == kReturnButton || decided == kButtonCancel) {
            Close();
        } else if (decided >= kFirstCellButton && decided < kFirstCellButton + m_SlotCount) {
            // Slot numbers start at 1 and run on across pages. With 12 cells a page, page 2 and
            // cell 3 give 2 * 12 + 3 + 1 = 28. Slot 0 is left to the quick load and save in Act.
            m_Chosen = m_Page * m_SlotCount + (decided - kFirstCellButton) + 1;
            if (AsksBeforeActing(decided - kFirstCellButton)) {
                ShowConfirm(m_Mode, m_Chosen);
                m_SubState = kConfirm;
            } else if (m_Mode == 1) {
                cells.ClearButtons();
                StartBusyEffect();
            }
        } else {
            const int changed = cells.GetButtonInputState().m_Changed;
            const int page = changed - kFirstTabButton;
            // A tab that is out of range or already shown is ignored. When LoadPage refuses the
            // new page, the current page's tab is checked again so the radio group matches the
            // page shown.
            if (changed > 0 && page >= 0 && page < m_PageCount && page != m_Page && !LoadPage(page))
                cells.SetButtonChecked(kFirstTabButton + m_Page, true);  // the refused tab lets go
        }
        break;
    case kConfirm:
        if (AsksInBox()) {
            if (m_InputEnabled)
                AskQuickInBox();
            break;
        }
        // Either answer takes down the window: the three handles from ConfirmHandle and the OK and
        // Cancel handles lose their animations.
        if (decided >= kOkButton || decided == kButtonCancel) {
            cells.ClearButtons();
            for (int k = 0; k < 3; ++k)
                cells.SetAnime(ConfirmHandle() + k, -1);
            cells.SetAnime(OkHandle(), -1);
            cells.SetAnime(CancelHandle(), -1);
            if (decided == kOkButton) {
                StartBusyEffect();
            } else if (m_Mode >= 2) {
                Close();
            } else {
                BindButtons();
                MoveMouseToButton(kFirstCellButton + (m_Chosen - 1) % m_SlotCount, m_Mode);
                m_SubState = kSlotList;
            }
        }
        break;
    case kBusyFadeIn:
        // The alpha grows by 2 for each unit of frame time and is held at 255 from 128 on. After
        // 200 the step waits for the animation to stop and acts on the next update.
        if (m_FadeTime < 200) {
            m_FadeTime += GetFrameTime();
            cells.SetAlpha(ConfirmHandle(), std::min(255, 2 * m_FadeTime));
        } else if (!cells.IsAnimeRunning(ConfirmHandle())) {
            m_SubState = kAct;
        }
        break;
    case kAct:
        Act();
        break;
    default:
        m_SubState = kSlotList;
        break;
    }
}

// Loads (modes 0 and 2) play #SVV's third value and saves play its fourth, placed at its first
// two. The animation starts transparent for the fade of kBusyFadeIn.
void QQsvFile::StartBusyEffect()
{
    const bool loading = m_Mode == 0 || m_Mode == 2;
    PlayAt(ConfirmHandle(), loading ? m_Svv[2] : m_Svv[3], m_Svv[0], m_Svv[1]);
    m_CellControl->SetAlpha(ConfirmHandle(), 0);
    m_FadeTime = 0;
    m_SubState = kBusyFadeIn;
}

void QQsvFile::Act()
{
    QSaveSlots* slots = GetSaveSlots();
    m_SubState = kSlotList;
    switch (m_Mode) {
    case 0:
        if (slots && !slots->LoadSlot(m_Chosen))
            ReportSlotFailure(false, m_Chosen);
        Close();
        break;
    case 1:
        if (slots && !WriteHeader(m_Chosen))
            ReportSlotFailure(true, m_Chosen);
        BindButtons();
        MoveMouseToButton(kReturnButton, m_Mode);
        m_CellControl->SetAnime(ConfirmHandle(), -1);
        break;
    // Mode 2 loads slot 0, and every other mode past 1 saves to slot 0. Where GetSaveSlots gives
    // none, nothing is loaded, saved or reported.
    case 2:
        if (slots && !slots->LoadSlot(0))
            ReportSlotFailure(false, 0);
        Close();
        break;
    default:
        if (slots && !slots->SaveSlot(0, {}))
            ReportSlotFailure(true, 0);
        Close();
        break;
    }
}

// The message depends on the direction. A save with no slot prefix has no place to write, other
// saves could not write the file, and loads could not read it.
void QQsvFile::ReportSlotFailure(bool saving, int slot)
{
    // A player who is not told keeps playing as if the game were saved (or loaded).
    const QSaveSlots* slots = GetSaveSlots();
    const std::string file = ShownFilePath(SaveSlotFileName(slot));
    std::string text;
    if (saving && (!slots || slots->GetSlotPrefix().empty()))
        text = "セーブできませんでした。\nセーブファイルを書き込める場所がありません。";
    else if (saving)
        text = "セーブできませんでした。\nセーブファイル " + file + " に書き込めません。";
    else
        text = "ロードできませんでした。\nセーブファイル " + file + " を読めないか、壊れています。";
    // Why, where the save slots know: the system's reason, the script that is gone, the folders tried.
    if (const std::string reason = slots ? slots->GetFailureReason() : std::string(); !reason.empty())
        text += "\n" + reason;
    ShowNonFatalError("エラー", text);
}

void QQsvFile::AskQuickInBox()
{
    const bool load = m_Mode == 2;
    if (AskYesNo("確認", load ? "クイックロードしますか？" : "クイックセーブしますか？", false)) {
        m_SubState = kAct;
        Act();
    } else {
        Close();
    }
}

void QQsvFile::Close()
{
    // Clearing m_Busy and m_InputEnabled makes Update return at once until they are set again.
    m_Busy = false;
    m_InputEnabled = false;
    m_CellControl->EnableButtons(false);
    m_SubState = kSlotList;
}
