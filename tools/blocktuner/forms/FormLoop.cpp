/*
 * Holds the label and numeric-edit helpers every form uses, and the loop that acts on a frame's
 * requests between frames. NumberEdit edits the text that settings keep for a form and edit,
 * checks it through LeaveEdit when it loses the focus, and records any message in QFormRequests.
 * RunForm ends the frames while a message, serve or close is pending, then shows the message,
 * gives the focus back to the edit, and runs serve.
 */
#include "tools/blocktuner/forms/FormLoop.h"

#include <algorithm>

#include "tools/blocktuner/settings/NumberInput.h"

namespace {

// Edit ids: one per numeric edit, the same in every form.
const char* const kEditIds[kEditCount] = {
    "##edBallCount", "##edBallSpeed", "##edClearPercent", "##edSecondSpeed", "##edSecondClearPercent",
    "##edWindowW",   "##edWindowH",   "##edBlockW",       "##edBlockH",      "##edStageX",
    "##edStageY",    "##edBGMTrack",  "##edStartTrack",   "##edBonusTrack",
};

// Half the difference between an edit's height and a text line's: a label moved down by it
// stands level with the edit's text.
constexpr float kLabelDrop = 3.0f;

}  // namespace

void Label(CToolUi& ui, const char* text, float x, float y, std::uint32_t colour, bool bold)
{
    ui.SetCursor(x, y + kLabelDrop);
    ui.Text(text, colour, bold);
}

void NumberEdit(CToolUi& ui, QBlockSettings& settings, QForm form, QEdit edit, QFormRequests& requests,
                float width)
{
    // A pending focus is used up by the edit it names, in the frame that draws that edit.
    if (requests.m_Focus == edit) {
        ui.FocusNext();
        requests.m_Focus.reset();
    }
    const QEditRange& range = EditRange(edit);
    std::string& text = settings.Text(form, edit);
    ui.SetNextWidth(width);
    ui.EditText(kEditIds[static_cast<int>(edit)], text, static_cast<std::size_t>(range.m_MaxLength), true);
    // Only the first message of a frame is kept: another edit left in the same frame is not
    // checked at all, and is checked only when it is left again.
    if (ui.WasDeactivated() && requests.m_Message.empty()) {
        if (auto message = LeaveEdit(settings, form, edit)) {
            requests.m_Message = std::move(*message);
            requests.m_FocusAfterMessage = edit;
        }
    }
}

void NumberEditRow(CToolUi& ui, QBlockSettings& settings, QForm form, QEdit edit, QFormRequests& requests,
                   const char* label, float x, float editX, float y, float width)
{
    Label(ui, label, x, y);
    ui.SetCursor(editX, y);
    NumberEdit(ui, settings, form, edit, requests, width);
}

void RunForm(CToolWindow& window, QFormRequests& requests, const std::function<void(CToolUi&)>& frame,
             const std::function<void()>& serve)
{
    while (window.IsOpen()) {
        window.Run([&](CToolUi& ui) {
            frame(ui);
            return requests.m_Message.empty() && !requests.m_Serve && !requests.m_Close;
        });
        // A close wins over a pending message or serve, and those are then dropped unshown.
        if (window.IsCloseRequested() || requests.m_Close)
            return;
        if (!requests.m_Message.empty()) {
            ShowToolMessage(requests.m_Message, kInputErrorCaption, QMessageBoxKind::Warning);
            requests.m_Message.clear();
            requests.m_Focus = requests.m_FocusAfterMessage;
            requests.m_FocusAfterMessage.reset();
        }
        if (requests.m_Serve) {
            requests.m_Serve = false;
            if (serve)
                serve();
        }
        // Another frame is asked for because the message box or dialog ran outside the frames.
        window.RequestFrame();
    }
}
