/*
 * Draws a message box as a modal ImGui window. ShowImGuiMessageBox converts the CP932 caption and
 * text to UTF-8, picks the button set and icon from the request, and passes every string it will
 * draw to CModalImGui so that the font holds their glyphs. Each frame of the modal loop draws the
 * icon, the wrapped text and the right-aligned buttons. It then turns clicks, keys and close
 * requests into one answer. The loop ends on the first frame that yields a nonzero answer, and
 * that answer is returned through the out parameter.
 */
#include "platform/dialog/ImGuiMessageBox.h"

#include "platform/dialog/ModalImGui.h"
#include "platform/text/HostNameText.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct CBoxButton {
    int answer;
    const char* label; // UTF-8
    SDL_Scancode shortcut;
};

// The order here is both the drawing order from left to right and the order that Tab and the arrow
// keys cycle through. Any other enum value gets a single OK button.
std::vector<CBoxButton> ButtonsOf(QMessageBoxButtons buttons)
{
    switch (buttons) {
    case QMessageBoxButtons::YesNo:
        return {{kAnswerYes, "はい(Y)", SDL_SCANCODE_Y}, {kAnswerNo, "いいえ(N)", SDL_SCANCODE_N}};
    case QMessageBoxButtons::OkCancel:
        return {{kAnswerOk, "OK", SDL_SCANCODE_UNKNOWN}, {kAnswerCancel, "キャンセル", SDL_SCANCODE_UNKNOWN}};
    case QMessageBoxButtons::Ok:
    default:
        return {{kAnswerOk, "OK", SDL_SCANCODE_UNKNOWN}};
    }
}

// The box's texts in UTF-8, with CR LF and lone CR as plain line breaks.
std::string ToDisplayText(const std::string& cp932)
{
    const std::string utf8 = EngineTextForDisplay(cp932);
    std::string lines;
    // A CR followed by LF counts as one break, so "a\r\nb\rc" becomes "a\nb\nc". A lone LF is
    // copied unchanged.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r') {
            lines.push_back('\n');
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
        } else {
            lines.push_back(utf8[i]);
        }
    }
    return lines;
}

struct CIcon {
    ImU32 colour;
    const char* mark; // UTF-8
};

CIcon IconOf(QMessageBoxKind kind)
{
    switch (kind) {
    case QMessageBoxKind::Question: return {IM_COL32(40, 100, 200, 255), "?"};
    case QMessageBoxKind::Warning: return {IM_COL32(220, 150, 0, 255), "!"};
    case QMessageBoxKind::Error: return {IM_COL32(200, 40, 40, 255), "×"};
    case QMessageBoxKind::Information:
    default: return {IM_COL32(40, 100, 200, 255), "i"};
    }
}

float IconSize()
{
    return ImGui::GetFontSize() * 2.0f;
}

void DrawIcon(const CIcon& icon)
{
    const float size = IconSize();
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const ImVec2 centre(corner.x + size * 0.5f, corner.y + size * 0.5f);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The circle fills the square that the Dummy below reserves. The mark is centred on the circle
    // by its measured text size.
    draw->AddCircleFilled(centre, size * 0.5f, icon.colour, 24);
    const ImVec2 mark = ImGui::CalcTextSize(icon.mark);
    draw->AddText(ImVec2(centre.x - mark.x * 0.5f, centre.y - mark.y * 0.5f), IM_COL32_WHITE, icon.mark);
    // The draw-list calls take no layout space, so this item reserves the square; that lets the
    // caller's SameLine put the text to the right of the icon.
    ImGui::Dummy(ImVec2(size, size));
}


} // namespace

int EscapeAnswer(QMessageBoxButtons buttons)
{
    switch (buttons) {
    case QMessageBoxButtons::OkCancel: return kAnswerCancel;
    case QMessageBoxButtons::YesNo: return kAnswerNo;
    case QMessageBoxButtons::Ok:
    default: return kAnswerOk;
    }
}

bool ShowImGuiMessageBox(const CMessageBoxRequest& request, int& answer)
{
    const std::string caption = ToDisplayText(request.caption);
    const std::string text = ToDisplayText(request.text);
    const std::vector<CBoxButton> buttons = ButtonsOf(request.buttons);
    const CIcon icon = IconOf(request.kind);
    // Text, mark and labels all go to the modal's glyph ranges; a character left out would have no
    // glyph in the font.
    std::vector<std::string> texts{text, icon.mark};
    for (const CBoxButton& button : buttons)
        texts.emplace_back(button.label);

    CModalImGui modal(request.parent, caption, texts);
    if (!modal.IsReady())
        return false;
    modal.SetBetweenFrames(request.betweenFrames);

    const int count = static_cast<int>(buttons.size());
    // Focus starts on the button whose answer equals defaultAnswer, else on the first. For
    // example, YesNo with kAnswerNo as default puts the focus on index 1.
    int focus = 0;
    for (int i = 0; i < count; ++i)
        if (buttons[static_cast<std::size_t>(i)].answer == request.defaultAnswer)
            focus = i;
    // Every answer constant is nonzero, so 0 means that no answer has been given yet and the box
    // stays open.
    int chosen = 0;

    modal.Run([&] {
        const float font = ImGui::GetFontSize();
        DrawIcon(icon);
        ImGui::SameLine(0.0f, font);
        // The first line stands level with the icon's middle.
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (IconSize() - ImGui::GetTextLineHeight()) * 0.5f);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + font * 28.0f);
        ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0.0f, font * 0.5f));

        // The buttons, right-aligned; the focused one wears a heavier frame.
        const ImGuiStyle& style = ImGui::GetStyle();
        const float width = font * 6.0f; // the narrowest button
        float row = 0.0f;
        for (const CBoxButton& button : buttons)
            row += std::max(width, ImGui::CalcTextSize(button.label).x + style.FramePadding.x * 2.0f);
        row += style.ItemSpacing.x * static_cast<float>(count - 1);
        // Right-aligns the row, but never left of the current cursor, so a row wider than the
        // content starts at the left edge.
        ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - row));
        for (int i = 0; i < count; ++i) {
            const CBoxButton& button = buttons[static_cast<std::size_t>(i)];
            if (i > 0)
                ImGui::SameLine();
            const bool focused = i == focus;
            ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, focused ? 2.0f : 1.0f);
            ImGui::PushStyleColor(ImGuiCol_Border, focused ? IM_COL32(0, 84, 170, 255) : IM_COL32(150, 150, 150, 255));
            const float w = std::max(width, ImGui::CalcTextSize(button.label).x + style.FramePadding.x * 2.0f);
            if (ImGui::Button(button.label, ImVec2(w, 0.0f)))
                chosen = button.answer;
            ImGui::PopStyleColor();
            ImGui::PopStyleVar();
        }

        // SDL_SCANCODE_UNKNOWN is rejected, so buttons without a shortcut never match.
        auto Pressed = [&](SDL_Scancode code) { return code != SDL_SCANCODE_UNKNOWN && modal.WasPressed(code); };
        if (Pressed(SDL_SCANCODE_TAB) || Pressed(SDL_SCANCODE_RIGHT) || Pressed(SDL_SCANCODE_LEFT)) {
            const bool back = Pressed(SDL_SCANCODE_LEFT) || (Pressed(SDL_SCANCODE_TAB) && modal.WasShiftHeld());
            // Adding count - 1 modulo count steps back without going negative. With 2 buttons,
            // either direction flips 0 and 1; with 3, back from 0 gives 2.
            focus = (focus + (back ? count - 1 : 1)) % count;
        }
        if (Pressed(SDL_SCANCODE_RETURN) || Pressed(SDL_SCANCODE_KP_ENTER) || Pressed(SDL_SCANCODE_SPACE))
            chosen = buttons[static_cast<std::size_t>(focus)].answer;
        // Later assignments win within a frame: a shortcut overrides Enter, and Esc or a close
        // request overrides everything.
        for (const CBoxButton& button : buttons)
            if (Pressed(button.shortcut))
                chosen = button.answer;
        if (Pressed(SDL_SCANCODE_ESCAPE) || modal.IsCloseRequested())
            chosen = EscapeAnswer(request.buttons);
        // The body returns true to keep the loop running as long as no answer has been chosen.
        return chosen == 0;
    });
    // If the loop ends without a chosen answer, the answer falls back to the one Esc would give.
    answer = chosen != 0 ? chosen : EscapeAnswer(request.buttons);
    return true;
}
