#pragma once
// The unit that windows and the text history store and play: one letter, a kept window
// tag, a line end, the text end or the final mark of a page, with the line it belongs to.
#include <cstdint>
#include <string>

#include "text/style/QLetterStyle.h"

// The tag part of a kept-tag segment.
struct QSegmentTag {
    std::int32_t Code = 0;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
    std::string StrValue;
};

enum QSegmentKind : std::int32_t {
    kSegmentNone = -1,
    kSegmentTag = 0,        // a window tag (codes 200-210) kept at its place
    kSegmentLetter = 1,
    kSegmentLineEnd = 2,
    kSegmentTextEnd = 3,
    kSegmentFinalMark = 4,
};

struct QTextSegment {
    std::int32_t Kind = kSegmentNone;
    std::int32_t LineHeight = 0;
    std::int32_t LineSpacing = 0;
    bool Choice = false;            // a kept tag of code 203
    QSegmentTag Tag;
    QLetterStyle Style;             // for a letter: its text, ruby, x in the line, offset from its top
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool LineStart = false;
};
