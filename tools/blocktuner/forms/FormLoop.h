#pragma once
// What the forms share: the numeric edits with their checks on leaving, and a frame loop that
// shows messages and dialogs between frames, never inside one.
#include <functional>
#include <optional>
#include <string>

#include "platform/toolshell/ToolShell.h"
#include "tools/blocktuner/settings/BlockSettings.h"

// A form's state between frames: what the last frame asked for.
struct QFormRequests {
    std::string m_Message;  // a range message to show (code page 932)
    std::optional<QEdit> m_FocusAfterMessage;
    std::optional<QEdit> m_Focus;  // the edit that takes the focus in the next frame
    bool m_Serve = false;          // something the form serves between frames (a dialog)
    bool m_Close = false;
};

// Label (its top aligned with the edit's text) at x and the edit at editX, on the row at y.
void NumberEditRow(CToolUi& ui, QBlockSettings& settings, QForm form, QEdit edit, QFormRequests& requests,
                   const char* label, float x, float editX, float y, float width = 44.0f);
// The edit alone at the cursor (after a label placed by the caller).
void NumberEdit(CToolUi& ui, QBlockSettings& settings, QForm form, QEdit edit, QFormRequests& requests,
                float width);
void Label(CToolUi& ui, const char* text, float x, float y, std::uint32_t colour = kToolBlack, bool bold = false);

// Runs frames until the form closes (m_Close, the close box, Ctrl-C). After a frame that asked
// for a message, the loop of frames stops, the message is shown and the edit gets the focus
// back; after one that set m_Serve, serve runs; then the frames go on.
void RunForm(CToolWindow& window, QFormRequests& requests, const std::function<void(CToolUi&)>& frame,
             const std::function<void()>& serve = {});
