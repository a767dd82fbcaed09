/*
 * Implements CToolUi's widgets as thin calls into the current Dear ImGui context, turning every
 * shown text from code page 932 into UTF-8 through ToolUtf8. Edit boxes work on a UTF-8 copy that
 * ImGui's resize callback grows. The copy is converted back only when it has a code page 932 form
 * within the byte limit. Key presses come from the State the window fills between frames and are
 * matched by SDL scancode. Every method assumes it runs inside a frame, between the window's ImGui
 * Begin and End.
 */
#include "platform/toolshell/ToolUi.h"

#include "platform/text/Cp932Text.h"
#include "platform/toolshell/ToolText.h"
#include "platform/toolshell/ToolUiState.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Takes 0xRRGGBB and gives an opaque ImGui colour; 0xFF0000 gives red 255, green 0, blue 0, alpha
// 255.
ImU32 ToImColour(std::uint32_t rgb)
{
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

// ImGui's resize callback: resizes the std::string to the new text length and hands ImGui its
// possibly moved buffer; UserData must be that string.
int GrowString(ImGuiInputTextCallbackData* data)
{
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

// GrowString that also drops every typed character but 0-9 (ImGui's decimal filter lets
// ". + - * /" through).
int GrowDigitString(ImGuiInputTextCallbackData* data)
{
    // A nonzero return from the char filter drops the character.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter)
        return (data->EventChar >= '0' && data->EventChar <= '9') ? 0 : 1;
    return GrowString(data);
}

// An edit of a code page 932 text through a UTF-8 buffer: the change is taken only when it
// has a code page 932 form within maxBytes.
bool EditThroughUtf8(std::string& text, std::size_t maxBytes, const std::function<bool(std::string&)>& edit)
{
    std::string utf8 = ToolUtf8(text);
    if (!edit(utf8))
        return false;
    std::string cp932;
    if (!Utf8ToCp932(utf8, cp932) || (maxBytes != 0 && cp932.size() > maxBytes) || cp932 == text)
        return false;
    text = std::move(cp932);
    return true;
}

// Maps each QToolKey to its SDL scancode; any other value gives SDL_SCANCODE_UNKNOWN.
SDL_Scancode ScancodeOf(QToolKey key)
{
    switch (key) {
    case QToolKey::Enter: return SDL_SCANCODE_RETURN;
    case QToolKey::Escape: return SDL_SCANCODE_ESCAPE;
    case QToolKey::Tab: return SDL_SCANCODE_TAB;
    }
    return SDL_SCANCODE_UNKNOWN;
}

} // namespace

void CToolUi::SetCursor(float x, float y)
{
    ImGui::SetCursorPos(ImVec2(x, y));
}

void CToolUi::SameLine(float spacing)
{
    ImGui::SameLine(0.0f, spacing);
}

void CToolUi::Spacing()
{
    ImGui::Spacing();
}

void CToolUi::Separator()
{
    ImGui::Separator();
}

void CToolUi::SetNextWidth(float width)
{
    ImGui::SetNextItemWidth(width);
}

// The child is height minus half a line tall, so the box, moved down by that half, keeps the
// requested outer height. The caption is drawn over a patch in the window background colour that
// hides the border under it. The clip rect does not intersect the child's, so the caption above
// its top edge stays visible. The cursor then drops another half line so that the first widget
// clears the caption.
void CToolUi::BeginGroupBox(std::string_view id, std::string_view caption, float width, float height)
{
    const ImVec2 origin = ImGui::GetCursorPos();
    const std::string label = ToolUtf8(caption);
    const float half = ImGui::GetTextLineHeight() * 0.5f;
    // The frame starts half a line down so that the caption sits on its top edge.
    ImGui::SetCursorPos(ImVec2(origin.x, origin.y + half));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
    ImGui::BeginChild(std::string(id).c_str(), ImVec2(width, height - half), true, ImGuiWindowFlags_NoScrollbar);
    ImGui::PopStyleVar();
    if (!label.empty()) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImVec2 corner = ImGui::GetWindowPos();
        // The caption starts 8 pixels in from the left edge, its vertical middle on the top
        // border.
        const ImVec2 at(corner.x + 8.0f, corner.y - half);
        const ImVec2 size = ImGui::CalcTextSize(label.c_str());
        ImDrawList* parent = draw;
        parent->PushClipRect(ImVec2(at.x - 2.0f, at.y), ImVec2(at.x + size.x + 2.0f, at.y + size.y + 1.0f), false);
        parent->AddRectFilled(ImVec2(at.x - 2.0f, at.y), ImVec2(at.x + size.x + 2.0f, at.y + size.y),
                              ImGui::GetColorU32(ImGuiCol_WindowBg));
        parent->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), label.c_str());
        parent->PopClipRect();
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + half);
    }
}

void CToolUi::EndGroupBox()
{
    ImGui::EndChild();
}

void CToolUi::PushId(int id)
{
    ImGui::PushID(id);
}

void CToolUi::PopId()
{
    ImGui::PopID();
}

void CToolUi::BeginDisabled(bool disabled)
{
    ImGui::BeginDisabled(disabled);
}

void CToolUi::EndDisabled()
{
    ImGui::EndDisabled();
}

void CToolUi::Text(std::string_view text, std::uint32_t colour, bool bold)
{
    const std::string utf8 = ToolUtf8(text);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // kToolBlack means the style's text colour rather than literal black.
    ImGui::PushStyleColor(ImGuiCol_Text, colour == kToolBlack ? ImGui::GetColorU32(ImGuiCol_Text) : ToImColour(colour));
    ImGui::TextUnformatted(utf8.c_str());
    if (bold) // the face has no bold cut: the text again one pixel to the right
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1.0f, at.y), ImGui::GetColorU32(ImGuiCol_Text), utf8.c_str());
    ImGui::PopStyleColor();
}

void CToolUi::CentredText(std::string_view text, float width)
{
    const std::string utf8 = ToolUtf8(text);
    const float textWidth = ImGui::CalcTextSize(utf8.c_str()).x;
    // Never moves left: a text wider than width starts at the cursor. Example: width 200 and a
    // text 80 wide move the cursor 60 to the right.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - textWidth) * 0.5f));
    ImGui::TextUnformatted(utf8.c_str());
}

bool CToolUi::Button(std::string_view label, float width, float height, bool bold)
{
    const std::string utf8 = ToolUtf8(label);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool pressed = ImGui::Button(utf8.c_str(), ImVec2(width, height));
    if (bold) {
        const ImVec2 size = ImGui::GetItemRectSize();
        const std::size_t shown = utf8.find("##"); // the label's shown part ends there
        const char* end = utf8.c_str() + (shown == std::string::npos ? utf8.size() : shown);
        const ImVec2 textSize = ImGui::CalcTextSize(utf8.c_str(), end);
        // Draws the shown part again one pixel right of the centred label, to give it a bold look.
        const ImVec2 textAt(at.x + (size.x - textSize.x) * 0.5f + 1.0f, at.y + (size.y - textSize.y) * 0.5f);
        ImGui::GetWindowDrawList()->AddText(textAt, ImGui::GetColorU32(ImGuiCol_Text), utf8.c_str(), end);
    }
    return pressed;
}

bool CToolUi::CheckBox(std::string_view label, bool& on)
{
    return ImGui::Checkbox(ToolUtf8(label).c_str(), &on);
}

bool CToolUi::EditText(std::string_view id, std::string& text, std::size_t maxBytes, bool digitsOnly)
{
    const std::string label(id);
    // ImGui gets the string's storage with its capacity plus one for the terminator; GrowString
    // enlarges it when the text outgrows that.
    return EditThroughUtf8(text, maxBytes, [&](std::string& utf8) {
        ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize;
        if (digitsOnly)
            flags |= ImGuiInputTextFlags_CallbackCharFilter;
        return ImGui::InputText(label.c_str(), utf8.data(), utf8.capacity() + 1, flags,
                                digitsOnly ? GrowDigitString : GrowString, &utf8);
    });
}

bool CToolUi::EditMultiline(std::string_view id, std::string& text, float width, float height)
{
    const std::string label(id);
    return EditThroughUtf8(text, 0, [&](std::string& utf8) {
        return ImGui::InputTextMultiline(label.c_str(), utf8.data(), utf8.capacity() + 1, ImVec2(width, height),
                                         ImGuiInputTextFlags_CallbackResize, GrowString, &utf8);
    });
}

void CToolUi::ProgressBar(float fraction, float width, float height)
{
    // Fractions outside 0..1 are clamped; the empty overlay keeps ImGui from drawing its
    // percentage.
    ImGui::ProgressBar(std::clamp(fraction, 0.0f, 1.0f), ImVec2(width, height), "");
}

// selected changes, and the call returns true, only when a different line is clicked; clicking the
// selected line again returns false but can still report a double click. doubleClicked is reset at
// the start of every call.
bool CToolUi::List(std::string_view id, const std::vector<std::string>& lines, int& selected, float width,
                   float height, bool* doubleClicked)
{
    if (doubleClicked)
        *doubleClicked = false;
    bool changed = false;
    if (ImGui::BeginListBox(std::string(id).c_str(), ImVec2(width, height))) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int index = static_cast<int>(i);
            ImGui::PushID(index);
            const bool isSelected = index == selected;
            if (ImGui::Selectable(ToolUtf8(lines[i]).c_str(), isSelected, ImGuiSelectableFlags_AllowDoubleClick)) {
                if (!isSelected) {
                    selected = index;
                    changed = true;
                }
                if (doubleClicked && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                    *doubleClicked = true;
            }
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }
    return changed;
}

void CToolUi::Hint(std::string_view text)
{
    // AllowWhenDisabled lets hints show over greyed widgets too.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", ToolUtf8(text).c_str());
}

void CToolUi::FocusNext()
{
    ImGui::SetKeyboardFocusHere();
}

bool CToolUi::WasDeactivated() const
{
    return ImGui::IsItemDeactivated();
}

bool CToolUi::WasPressed(QToolKey key) const
{
    // Looks the key up among the scancodes recorded since the frame before; the window clears them
    // after each frame's body.
    const SDL_Scancode code = ScancodeOf(key);
    return std::find(m_State.pressed.begin(), m_State.pressed.end(), code) != m_State.pressed.end();
}

float CToolUi::LineHeight() const
{
    return ImGui::GetFrameHeight();
}
