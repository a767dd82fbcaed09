/*
 * Draws a window's page as one picture and one draw handle per letter. Each line owns a picture
 * group and a handle group, whose keys are taken from the cell control when the line's first
 * letter is drawn. The line index and line offset in QTextWindowState decide where a letter lands;
 * NextLineOffset and LineFits advance and test them. MoveWindowLines shifts the lines' handle
 * groups and ClearWindowLines removes them. Choice items are tracked as one open item, which
 * MarkChoiceItem closes and restarts and GrowChoiceItem lengthens line by line, before
 * StartChoiceButtons places a button over each closed item.
 */
#include "text/window/WindowLetters.h"

#include <string>

#include "foundation/log/ErrorLog.h"
#include "foundation/types/Rect.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/cells/QCellControl.h"
#include "text/block/QTextBlock.h"
#include "text/draw/MakeTextCg.h"
#include "text/tags/TagCodes.h"
#include "text/window/QTextWindowState.h"
#include "text/window/WindowButtons.h"

void DrawWindowLetter(QCellControl& control, QTextWindowState& state, const QTextSegment& segment,
                      const QLetterStyle& style)
{
    // The letter is counted before the text cell is checked, so auto-mode pauses grow even in a
    // window with no text cell.
    ++state.LettersSinceWait;
    const int position = state.TextHandleId >= 0 ? control.FindHandleById(state.TextHandleId) : -1;
    if (position < 0)
        return;
    const std::int32_t line = state.LineIndex;
    // The first letter drawn on a line takes a free picture key and a free handle key for it.
    if (state.GetLinePictureGroup(line) < 0)
        state.SetLineGroups(line, control.FreeCgGroupKey(), control.FreeHandleGroupKey());
    const int picture = control.AddCgs(1, state.GetLinePictureGroup(line));
    if (picture < 0)
        return;
    if (control.DrawInsert(position, 1, state.GetLineHandleGroup(line)) < 0)
        return;
    MakeTextCg(control, picture, style);
    // The letter is placed at the area origin, plus the line offset vertically, plus the segment's
    // own offsets. The sums are held to the int range.
    control.SetHandleCgAt(position, picture, SaturateToInt(std::int64_t{state.AreaX} + segment.Style.X),
                          SaturateToInt(std::int64_t{state.AreaY} + state.LineOffset + segment.Style.Y));
    // An area reaching past the ends of the ints clips at the end of the range, not at a wrapped edge.
    const RECT clip{state.AreaX, state.AreaY, SaturateToInt(std::int64_t{state.AreaX} + state.AreaWidth),
                    SaturateToInt(std::int64_t{state.AreaY} + state.AreaHeight)};
    control.SetClipRect(position, &clip);
}

void MarkChoiceItem(QTextWindowState& state, const QTextSegment& segment)
{
    // The closed item spans the full area width. The new item starts at AreaY + LineOffset, for
    // example 100 + 48 = 148, with the segment's line height.
    if (state.OpenItemHeight > 0) {
        state.ChoiceItems.push_back(
            {state.AreaX, state.OpenItemTop, state.AreaWidth, state.OpenItemHeight, state.OpenItemSelectable});
        state.OpenItemHeight = 0;
    }
    state.OpenItemTop = SaturateToInt(std::int64_t{state.LineOffset} + state.AreaY);
    state.OpenItemHeight = segment.LineHeight;
    // Only tag 203 opens a selectable item. The question-end tag also lands here and opens an item
    // that can't be selected.
    state.OpenItemSelectable = segment.Kind == kSegmentTag && segment.Tag.Code == kTagChoiceQuestion;
}

void GrowChoiceItem(QTextWindowState& state, const QTextBlock& block)
{
    const QTextSegment& next = block.GetNextSegment();
    // When the next segment is a choice tag, it opens the next item, so this line is not added to
    // the current one.
    if (next.Kind == kSegmentTag && next.Tag.Code >= kTagQuestionEnd && next.Tag.Code <= kTagChoicePercent)
        return;
    if (state.OpenItemHeight > 0) {
        const QTextSegment& current = block.GetSegment();
        // Example: an open height of 24, plus line height 24, plus spacing 8, gives 56.
        state.OpenItemHeight =
            SaturateToInt(std::int64_t{state.OpenItemHeight} + current.LineHeight + current.LineSpacing);
    }
}

bool StartChoiceButtons(QCellControl& control, QTextWindowState& state, std::string_view owner)
{
    bool selectable = false;
    for (std::size_t k = 0; k < state.ChoiceItems.size(); ++k) {
        const QChoiceItem& item = state.ChoiceItems[k];
        // Item k gets button 100 + k. From item 100 onwards the number passes the last button
        // role, so the placement fails and is logged.
        if (!PlaceChoiceButton(control, 100 + static_cast<int>(k), item)) {
            g_ErrorLog.Printf("%s::_under_SelectStart()", std::string(owner).c_str());
            continue;
        }
        selectable = selectable || item.selectable;
    }
    return selectable;
}

std::int32_t NextLineOffset(const QTextWindowState& state, const QTextSegment& lineEnd)
{
    return SaturateToInt(std::int64_t{state.LineOffset} + lineEnd.LineHeight + lineEnd.LineSpacing);
}

bool LineFits(const QTextWindowState& state, const QTextSegment& line)
{
    // Example: offset 72, height 24 and area height 96 still fit, since 96 ≤ 96. The sum is done
    // in 64 bits so it cannot wrap.
    return std::int64_t{line.LineHeight} + state.LineOffset <= state.AreaHeight;
}

void MoveWindowLines(QCellControl& control, const QTextWindowState& state, int dy)
{
    // The range includes the current line index.
    for (std::int32_t line = 0; line <= state.LineIndex; ++line) {
        const std::int32_t key = state.GetLineHandleGroup(line);
        if (key >= 0)
            control.MoveGroup(key, 0, dy);
    }
}

void ClearWindowLines(QCellControl& control, QTextWindowState& state)
{
    for (std::int32_t line = 0; line <= state.LineIndex; ++line) {
        const std::int32_t handles = state.GetLineHandleGroup(line);
        const std::int32_t pictures = state.GetLinePictureGroup(line);
        if (handles >= 0)
            control.RemoveHandleGroup(handles);
        if (pictures >= 0)
            control.RemoveCgGroup(pictures);
    }
    // An emptied group's key counts as free again: an on-screen string of the same cell
    // control may take it before the next page, so that page takes keys of its own.
    state.ForgetLineGroups();
    state.LineOffset = 0;
    state.LineIndex = 0;
    state.LettersSinceWait = 0;
    for (std::size_t k = 0; k < state.ChoiceItems.size(); ++k)
        HideChoiceButton(control, 100 + static_cast<int>(k));
    state.ChoiceItems.clear();
}
