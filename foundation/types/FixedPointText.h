#pragma once
// The one digit loop that turns decimal text into a fixed-point number. Script
// literals, ParseFixedPoint (settings files, format strings, text tags) and the
// definition reader's number values all use it, so the same text gives the same
// number everywhere.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/types/QValue.h"

struct QFixedScan {
    QFixed value = 0;
    std::size_t stop = 0;   // index of the ',' that ended the scan, or text.size()
};

// Walks the bytes up to the first ',' or the end: '.' (re)starts the fraction,
// '-' anywhere makes the value negative, digits accumulate (at most eight
// fraction digits count, the rest are ignored unrounded), every other byte is
// skipped. A number past the format (beyond about 92,233,720,368 either way) stands at the
// format's end of its own sign (INT64_MAX or INT64_MIN), however many digits it has.
QFixedScan ScanFixedPoint(std::string_view text);

// Fixed-point value of the text up to the first ','; looks at most at the first
// 127 bytes. "12.5" gives 1250000000, "5-" gives -500000000, "abc" gives 0.
QFixed ParseFixedPoint(std::string_view text);

// Whole number up to the first ',' or '.'; 32-bit, wrapping; at most 127 bytes.
// "12.9" gives 12, "1-2" gives -12.
std::int32_t ParseInteger(std::string_view text);
