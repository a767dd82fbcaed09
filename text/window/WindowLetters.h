#pragma once
// The page drawing that the text window and the dialog window share: one picture and one
// draw handle per letter, grouped by line; the choice items of a choice page; the page
// removed line group by line group.
#include <cstdint>
#include <string_view>

class QCellControl;
class QTextBlock;
struct QTextSegment;
struct QTextWindowState;
struct QLetterStyle;

// Draws the letter segment on the current line: a new picture in the line's picture group
// and a new handle in the line's handle group, inserted where the text cell stands in the
// draw order, clipped to the text area. A window without a text cell draws nothing. Counts
// the letter either way.
void DrawWindowLetter(QCellControl& control, QTextWindowState& state, const QTextSegment& segment,
                      const QLetterStyle& style);

// At a choice tag: closes the open item into the list, then opens one on the current line
// (selectable for a '?' item, tag 203).
void MarkChoiceItem(QTextWindowState& state, const QTextSegment& segment);
// At a line end: the open item takes the line in, unless the next segment starts an item.
void GrowChoiceItem(QTextWindowState& state, const QTextBlock& block);
// A choice button over each item (button 100 + item index); an item without a button
// record writes "<owner>::_under_SelectStart()" to the engine log. True when a selectable
// item got its button (a choice that can be made).
bool StartChoiceButtons(QCellControl& control, QTextWindowState& state, std::string_view owner);

// The line offset after the line that lineEnd closes: its height and spacing added, held to
// the 32-bit range however large a line feed is.
std::int32_t NextLineOffset(const QTextWindowState& state, const QTextSegment& lineEnd);
// Whether a line of the segment's height still fits in the text area at the line offset.
bool LineFits(const QTextWindowState& state, const QTextSegment& line);

// Moves the letters of lines 0 to the line index; lines without letters are left alone.
void MoveWindowLines(QCellControl& control, const QTextWindowState& state, int dy);
// Removes the letters of lines 0 to the line index, hides the choice buttons and empties the
// item list; the line starts again at the top. The lines give up their group keys, and the
// next page's lines take free ones.
void ClearWindowLines(QCellControl& control, QTextWindowState& state);
