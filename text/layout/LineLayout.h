#pragma once
// A page of letter records laid out: measured with the letter style in force at each letter,
// broken into lines (indents, tab stops, kinsoku, alignment), and given line heights,
// spacings and vertical offsets.
#include <cstdint>
#include <vector>

#include "text/tags/LetterInfo.h"

struct QLetterStyle;
struct QParagraphStyle;

// One line of a layout; a layout ends with a closing record whose First is the number of
// letters.
struct QLineRecord {
    std::int32_t First = 0;     // index of the line's first letter
    std::int32_t Height = 0;    // pixels
    std::int32_t Spacing = 0;   // pixels from this line to the next
};

// Codes 50-99 to the letter style, TRACK, FEED and BASELINE to the paragraph style's track,
// feed and baseline, 150-199 and 202 through QParagraphStyle::ApplyTag, in text order.
void ApplyStyleTags(const std::vector<LetterInfo>& letters, QLetterStyle& letterStyle, QParagraphStyle& paragraph);

// Width and height of every character record, with the style in force at it (ruby included).
void MeasureLetters(std::vector<LetterInfo>& letters, const QLetterStyle& letterStyle);

// Breaks the letters into lines of width pixels. lines holds one record {0} on entry; one
// record per line is appended, the last one First = letters.size(). style is the working
// paragraph style (auto indent changes its left indent); track the starting track.
void LayoutLines(std::vector<LetterInfo>& letters, std::vector<QLineRecord>& lines, QParagraphStyle& style,
                 std::int32_t track, std::int32_t width);

// Line heights, spacings and the letters' vertical offsets.
void MeasureLines(std::vector<LetterInfo>& letters, std::vector<QLineRecord>& lines, std::int32_t defaultHeight,
                  std::int32_t feed, std::int32_t baseline);
