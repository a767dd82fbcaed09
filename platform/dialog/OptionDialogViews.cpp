/*
 * Draws the option dialogs as modal ImGui windows over the host's parent: version text, volume,
 * text speed, CD drive and font. Each dialog converts its CP932 strings to UTF-8 and passes them,
 * with its fixed labels, to CModalImGui for the font's glyphs. Prepare then attaches the host's
 * between-frames work and a close box, and Run calls a body lambda each frame. The views read
 * their state from the model on every frame and report each user change back through the model at
 * once. Dialogs that end with a choice return it as QDialogEnd, or NotShown when no dialog could
 * be made.
 */
#include "platform/dialog/OptionDialogViews.h"

#include "platform/dialog/ModalImGui.h"
#include "platform/text/Cp932Text.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <array>

namespace {

// Volume levels can change outside the dialog, so it is redrawn at least every 50 ms.
constexpr int kVolumeRefreshMs = 50;
// Both the trackbar positions and the slider range run from 0 to this value.
constexpr int kTrackbarMax = 255;
constexpr int kSpeedMax = 14;

std::string Utf8Of(const std::string& cp932)
{
    std::string utf8;
    // A text that fails to convert becomes an empty string and shows as blank.
    return Cp932ToUtf8(cp932, utf8) ? utf8 : std::string();
}

std::vector<std::string> Utf8Of(const std::vector<std::string>& cp932)
{
    std::vector<std::string> utf8;
    utf8.reserve(cp932.size());
    for (const std::string& text : cp932)
        utf8.push_back(Utf8Of(text));
    return utf8;
}

// Appends the dialog's fixed labels to its converted texts so that the font also covers them.
std::vector<std::string> With(std::vector<std::string> texts, std::initializer_list<const char*> more)
{
    for (const char* text : more)
        texts.emplace_back(text);
    return texts;
}

void Prepare(CModalImGui& modal, const COptionDialogHost& host)
{
    modal.SetBetweenFrames(host.betweenFrames);
    modal.SetCloseBox(true);
}

bool Escaped(const CModalImGui& modal)
{
    return modal.WasPressed(SDL_SCANCODE_ESCAPE) || modal.IsCloseRequested();
}

float ButtonWidth()
{
    return ImGui::GetFontSize() * 5.0f;
}

// Buttons in a row at the right edge of the content; the index of the one clicked, or -1.
int RightButtons(std::initializer_list<const char*> labels)
{
    const float width = ButtonWidth();
    // The row's width is the buttons plus the spacing between them. With a 16 px font and spacing
    // s, two buttons need 2 * 80 + s.
    const float row = width * static_cast<float>(labels.size()) +
                      ImGui::GetStyle().ItemSpacing.x * static_cast<float>(labels.size() - 1);
    // The row is never placed left of the current cursor, so a row wider than the content starts
    // at the left edge.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - row));
    int clicked = -1;
    int index = 0;
    for (const char* label : labels) {
        if (index > 0)
            ImGui::SameLine();
        if (ImGui::Button(label, ImVec2(width, 0.0f)))
            clicked = index;
        ++index;
    }
    return clicked;
}

// OK and Cancel at the right edge (okFirst: OK on the left). False once the dialog ends, with
// end set: OK (or Enter, where enterIsOk) gives Ok; Cancel, the close box and Esc give Cancel.
bool OkCancelButtons(const CModalImGui& modal, bool okFirst, bool enterIsOk, QDialogEnd& end)
{
    // okFirst picks the order of the two buttons, and ok is the index that RightButtons reports
    // for OK.
    const int clicked = okFirst ? RightButtons({"OK", "ｷｬﾝｾﾙ"}) : RightButtons({"ｷｬﾝｾﾙ", "OK"});
    const int ok = okFirst ? 0 : 1;
    // Enter ends the dialog with Ok only where enterIsOk; other dialogs ignore it.
    if (clicked == ok || (enterIsOk && modal.WasPressed(SDL_SCANCODE_RETURN))) {
        end = QDialogEnd::Ok;
        return false;
    }
    end = QDialogEnd::Cancel;
    // A Cancel click gives an index other than ok and -1, so the dialog ends with end left at
    // Cancel. The body keeps running only when nothing was clicked and neither Esc nor a close
    // request came.
    return clicked == -1 && !Escaped(modal);
}

// The entries as selectable lines, the selected one marked; a click selects.
void SelectableEntries(const std::vector<std::string>& entries, int selected, IChoiceView& model,
                       bool scrollToSelected = false)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // IDs come from the index, so entries with the same text are still separate widgets.
        ImGui::PushID(static_cast<int>(i));
        const bool isSelected = static_cast<int>(i) == selected;
        // Clicking the entry that is already selected does not call Select again.
        if (ImGui::Selectable(entries[i].c_str(), isSelected) && !isSelected)
            model.Select(static_cast<int>(i));
        if (isSelected && scrollToSelected)
            ImGui::SetScrollHereY();
        ImGui::PopID();
    }
}

void CentredText(const std::string& utf8, float width)
{
    const float textWidth = ImGui::CalcTextSize(utf8.c_str()).x;
    // A text wider than width is not shifted left of the cursor; it starts at the left edge.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - textWidth) * 0.5f));
    ImGui::TextUnformatted(utf8.c_str());
}

// Lines of a CP932 text in UTF-8: CR LF, lone CR and LF all end a line.
std::vector<std::string> LinesOf(const std::string& cp932)
{
    // Starts with one empty line, and each break adds another. "a\r\n\nb" gives "a", "", "b", and
    // a trailing break leaves an empty last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        if (cp932[i] == '\r' || cp932[i] == '\n') {
            if (cp932[i] == '\r' && i + 1 < cp932.size() && cp932[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += cp932[i];
        }
    }
    // Splitting the CP932 bytes before conversion is sound because CP932 trail bytes never take
    // the values of CR or LF.
    return Utf8Of(lines);
}

} // namespace

bool CanShowOptionDialogs()
{
    // True only when the window system starts and is not headless.
    return InitWindowSystem() && !window_system::IsHeadless();
}

bool ShowVersionView(const COptionDialogHost& host, const std::string& textCp932)
{
    // The lines are converted once, outside the frame loop; each frame centres each one within the
    // text box.
    const std::vector<std::string> lines = LinesOf(textCp932);
    CModalImGui modal(host.parent, "バージョン情報", With(lines, {"OK"}));
    if (!modal.IsReady())
        return false;
    Prepare(modal, host);
    modal.Run([&] {
        const float font = ImGui::GetFontSize();
        const ImVec2 size(font * 20.0f, font * 9.0f);
        ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32_WHITE);
        ImGui::BeginChild("text", size, true, ImGuiWindowFlags_AlwaysVerticalScrollbar);
        const float width = ImGui::GetContentRegionAvail().x;
        for (const std::string& line : lines)
            CentredText(line, width);
        ImGui::EndChild();
        ImGui::PopStyleColor();
        // The OK button or Enter ends the dialog, as do Esc and a close request. All of these
        // return true, because the view only reports whether it was shown.
        const bool ok = RightButtons({"OK"}) == 0 || modal.WasPressed(SDL_SCANCODE_RETURN);
        return !ok && !Escaped(modal);
    });
    return true;
}

bool ShowVolumeView(const COptionDialogHost& host, IVolumeView& model)
{
    struct Column {
        int line;
        const char* label;
    };
    static constexpr std::array<Column, 4> kColumns = {{{0, "Main"}, {3, "CD"}, {2, "MIDI"}, {1, "Wave"}}};
    CModalImGui modal(host.parent, "ﾎﾞﾘｭｰﾑ", {"Main", "CD", "MIDI", "Wave", "Max", "Min", "Mute"});
    if (!modal.IsReady())
        return false;
    Prepare(modal, host);
    modal.SetRefreshInterval(kVolumeRefreshMs);
    modal.Run([&] {
        // The model is refreshed on every frame, so values changed elsewhere show within the
        // refresh interval.
        model.Refresh();
        const float font = ImGui::GetFontSize();
        const float column = font * 3.5f;
        const float barHeight = font * 8.0f;
        const float left = font * 3.0f; // room for "Max", "Min" and "Mute"
        const float top = ImGui::GetCursorPosY();
        const float x0 = ImGui::GetCursorPosX();
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImU32 line = IM_COL32(150, 150, 150, 255);

        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            const Column& c = kColumns[i];
            const float x = x0 + left + column * static_cast<float>(i);
            ImGui::PushID(c.line);
            ImGui::SetCursorPos(ImVec2(x + (column - ImGui::CalcTextSize(c.label).x) * 0.5f, top));
            ImGui::TextUnformatted(c.label);
            // The slider's value runs up; the trackbar's position runs down from 0 at the top.
            int value = kTrackbarMax - model.GetPosition(c.line);
            const float barWidth = font * 1.5f;
            ImGui::SetCursorPos(ImVec2(x + (column - barWidth) * 0.5f, top + font * 1.5f));
            if (ImGui::VSliderInt("##bar", ImVec2(barWidth, barHeight), &value, 0, kTrackbarMax, "",
                                  ImGuiSliderFlags_NoInput))
                model.MoveTrackbar(c.line, kTrackbarMax - value);
            bool mute = model.GetMute(c.line);
            ImGui::SetCursorPos(ImVec2(x + (column - ImGui::GetFrameHeight()) * 0.5f, top + font * 2.0f + barHeight));
            if (ImGui::Checkbox("##mute", &mute))
                model.ClickMute(c.line, mute);
            ImGui::PopID();
            // Separator lines between the columns.
            const ImVec2 origin = ImGui::GetWindowPos();
            const float sx = origin.x + x - ImGui::GetScrollX();
            draw->AddLine(ImVec2(sx, origin.y + top), ImVec2(sx, origin.y + top + barHeight + font * 3.5f), line);
        }
        ImGui::SetCursorPos(ImVec2(x0, top + font * 1.5f));
        ImGui::TextUnformatted("Max");
        ImGui::SetCursorPos(ImVec2(x0, top + font * 0.5f + barHeight));
        ImGui::TextUnformatted("Min");
        ImGui::SetCursorPos(ImVec2(x0, top + font * 2.0f + barHeight + (ImGui::GetFrameHeight() - font) * 0.5f));
        ImGui::TextUnformatted("Mute");
        // Submitting an item at the far right of the last column and below the mute row makes the
        // auto-sized window reach past everything drawn at explicit positions.
        ImGui::SetCursorPos(ImVec2(x0 + left + column * 4.0f, top + font * 3.5f + barHeight));
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
        // Only Esc or a close request ends this dialog, since changes already apply as they are
        // made.
        return !Escaped(modal);
    });
    return true;
}

QDialogEnd ShowTextSpeedView(const COptionDialogHost& host, ITextSpeedView& model)
{
    CModalImGui modal(host.parent, "文字の表示速度", {"Max", "Min", "OK", "ｷｬﾝｾﾙ"});
    if (!modal.IsReady())
        return QDialogEnd::NotShown;
    Prepare(modal, host);
    QDialogEnd end = QDialogEnd::Cancel;
    modal.Run([&] {
        const float font = ImGui::GetFontSize();
        const float width = font * 14.0f;
        const float x0 = ImGui::GetCursorPosX();
        const float top = ImGui::GetCursorPosY();
        ImGui::TextUnformatted("Max");
        // SameLine with an absolute x right-aligns "Min" at the end of the slider's width.
        ImGui::SameLine(x0 + width - ImGui::CalcTextSize("Min").x);
        ImGui::TextUnformatted("Min");
        int position = model.GetPosition();
        ImGui::SetNextItemWidth(width);
        // The model hears every move at once. OK or Cancel is reported separately through end.
        if (ImGui::SliderInt("##speed", &position, 0, kSpeedMax, "", ImGuiSliderFlags_NoInput))
            model.MoveTrackbar(position);
        // A tick every 2 positions under the bar.
        const ImVec2 bar = ImGui::GetItemRectMin();
        const ImVec2 barEnd = ImGui::GetItemRectMax();
        const float grab = ImGui::GetStyle().GrabMinSize;
        ImDrawList* draw = ImGui::GetWindowDrawList();
        for (int tick = 0; tick <= kSpeedMax; tick += 2) {
            const float t = static_cast<float>(tick) / kSpeedMax;
            // Ticks fall at positions 0, 2, ..., 14, eight in all. Each x maps t across the bar,
            // inset by half the grab plus 2 px on each side, so tick 0 lines up with the grab's
            // centre at the left end.
            const float x = bar.x + grab * 0.5f + 2.0f + t * (barEnd.x - bar.x - grab - 4.0f);
            draw->AddLine(ImVec2(x, barEnd.y + 2.0f), ImVec2(x, barEnd.y + 6.0f), ImGui::GetColorU32(ImGuiCol_Text));
        }
        // The button row goes half a line below the slider, never above the dialog's top.
        ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(), top) + font * 0.5f);
        return OkCancelButtons(modal, true, true, end);
    });
    return end;
}

QDialogEnd ShowCdDriveView(const COptionDialogHost& host, IChoiceView& model)
{
    const std::vector<std::string> entries = Utf8Of(model.GetEntries());
    CModalImGui modal(host.parent, "CDの再生ドライブ", With(entries, {"OK", "ｷｬﾝｾﾙ"}));
    if (!modal.IsReady())
        return QDialogEnd::NotShown;
    Prepare(modal, host);
    QDialogEnd end = QDialogEnd::Cancel;
    modal.Run([&] {
        const int selected = model.GetSelection();
        // A selection outside the entries, such as -1, leaves the combo's preview text empty.
        const bool valid = selected >= 0 && static_cast<std::size_t>(selected) < entries.size();
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 10.0f);
        if (ImGui::BeginCombo("##drive", valid ? entries[static_cast<std::size_t>(selected)].c_str() : "")) {
            SelectableEntries(entries, selected, model);
            ImGui::EndCombo();
        }
        ImGui::Dummy(ImVec2(0.0f, ImGui::GetFontSize() * 0.25f));
        return OkCancelButtons(modal, true, false, end);
    });
    return end;
}

QDialogEnd ShowFontView(const COptionDialogHost& host, IFontView& model)
{
    const std::vector<std::string> entries = Utf8Of(model.GetEntries());
    CModalImGui modal(host.parent, "フォント設定", With(entries, {"フォントの種類", "OK", "ｷｬﾝｾﾙ"}));
    if (!modal.IsReady())
        return QDialogEnd::NotShown;
    Prepare(modal, host);
    QDialogEnd end = QDialogEnd::Cancel;
    // uploaded starts at -1, so a preview with any other serial is uploaded on the first frame,
    // and again only when the serial changes.
    int uploaded = -1;
    void* texture = nullptr;
    bool scrollToSelection = true;
    modal.Run([&] {
        const float font = ImGui::GetFontSize();
        const CPreviewPicture& preview = model.GetPreview();
        if (preview.serial != uploaded) {
            // Slot 0 is replaced in place. A failed upload leaves texture null, and the image is
            // then skipped.
            texture = modal.UploadPicture(0, preview.pixels.data(), preview.width, preview.height);
            uploaded = preview.serial;
        }
        // The list is at least 14 font heights wide, or as wide as the preview picture if that is
        // wider.
        const float width = std::max(font * 14.0f, static_cast<float>(preview.width));
        ImGui::TextUnformatted("フォントの種類");
        const int selected = model.GetSelection();
        if (ImGui::BeginListBox("##fonts", ImVec2(width, font * 8.0f))) {
            // The saved face is scrolled into sight once.
            SelectableEntries(entries, selected, model, scrollToSelection);
            scrollToSelection = false;
            ImGui::EndListBox();
        }
        if (texture) {
            // The preview is centred under the list. A preview wider than width gets no offset,
            // since width then equals it.
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - static_cast<float>(preview.width)) * 0.5f);
            ImGui::Image(texture, ImVec2(static_cast<float>(preview.width), static_cast<float>(preview.height)),
                         ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, 1), ImVec4(0.5f, 0.5f, 0.5f, 1));
        }
        ImGui::Dummy(ImVec2(0.0f, font * 0.25f));
        // Cancel is drawn on the left in this dialog, and Enter does not end it.
        return OkCancelButtons(modal, false, false, end);
    });
    return end;
}
