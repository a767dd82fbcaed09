#pragma once
// The widgets of a tool window: an immediate-mode facade over Dear ImGui, valid inside a frame
// of CToolWindow. Texts are code page 932; an edit box takes only text that has a code page
// 932 form. Ids follow ImGui: "label##id" shows "label", "##id" shows nothing; widgets of one
// window need distinct ids (PushId/PopId scope repeated ones). Positions and sizes are pixels
// from the top-left of the current window or group box; 0 as a width means "as wide as the
// content" for buttons and "the rest of the line" for edits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// 0xRRGGBB
inline constexpr std::uint32_t kToolBlack = 0x000000;
inline constexpr std::uint32_t kToolRed = 0xFF0000;

enum class QToolKey { Enter, Escape, Tab };

class CToolUi {
public:
    // Layout.
    void SetCursor(float x, float y);
    void SameLine(float spacing = -1.0f);
    void Spacing();
    void Separator();
    void SetNextWidth(float width);
    // A bordered frame with its caption at the top-left (a group box); widgets inside are
    // placed relative to it. Always pair with EndGroupBox.
    void BeginGroupBox(std::string_view id, std::string_view caption, float width, float height);
    void EndGroupBox();
    void PushId(int id);
    void PopId();
    // Widgets between these are greyed and take no input (nesting keeps them disabled).
    void BeginDisabled(bool disabled = true);
    void EndDisabled();

    // Widgets; each returns true when the user changed or pressed it in this frame.
    void Text(std::string_view text, std::uint32_t colour = kToolBlack, bool bold = false);
    // Text centred in the given width from the cursor.
    void CentredText(std::string_view text, float width);
    bool Button(std::string_view label, float width = 0.0f, float height = 0.0f, bool bold = false);
    bool CheckBox(std::string_view label, bool& on);
    // One line; maxBytes (code page 932 bytes, 0 = no limit) refuses longer text as the user
    // types. digitsOnly takes only 0-9.
    bool EditText(std::string_view id, std::string& text, std::size_t maxBytes = 0, bool digitsOnly = false);
    // Several lines with a vertical scroll bar; lines are kept with "\n" in text.
    bool EditMultiline(std::string_view id, std::string& text, float width, float height);
    // fraction 0..1, drawn without a text of its own.
    void ProgressBar(float fraction, float width, float height);
    // A list of lines, one selectable; selected is -1 for none. True when the selection
    // changed; doubleClicked tells a double click on the selected line.
    bool List(std::string_view id, const std::vector<std::string>& lines, int& selected, float width,
              float height, bool* doubleClicked = nullptr);

    // The previous widget shows text as a tooltip while the pointer rests on it.
    void Hint(std::string_view text);
    // The next widget takes the keyboard focus.
    void FocusNext();
    // The previous widget lost the keyboard focus in this frame (an edit being left).
    bool WasDeactivated() const;
    // Keys pressed since the frame before (auto-repeat excluded).
    bool WasPressed(QToolKey key) const;
    float LineHeight() const;

    struct State;
    explicit CToolUi(State& state) : m_State(state) {}

private:
    State& m_State;
};
