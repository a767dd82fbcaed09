/*
 * Writes a fixed-point script number as text under a QNumConvertFormat. DoubleToStr clamps the
 * value to the format's limits and takes its magnitude. It rounds that magnitude with
 * RoundFixedPoint and splits it at 10^8 into eight fraction digits and nine integer digits. It
 * then writes the integer digits from the highest, filling or dropping leading zeros, adding
 * commas and turning every kept digit into 9 past the digit limit. Last come the point, the
 * decimals, a sign and optional widening.
 */
#include "script/format/QNumConvert.h"

#include "foundation/log/ErrorLog.h"
#include "platform/text/FullWidth.h"

namespace {

// Powers of ten up to 10^8; the raw value is treated as a count of 10^-8 units, split at
// kPow10[8].
constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr std::uint64_t kMagnitudeLimit = 100000000000000000ULL;   // 10^17: nine integer digits

} // namespace

const QNumConvertFormat QNumConvert::DefaultFormat{};

// u is the unit of the last kept decimal. For 123456789 with 2 decimals, u = 10^6, q = 123 and r =
// 456789; half up adds one since r >= 500000, giving 124000000. Mode 1 never adds, so it
// truncates. Eight or more decimals, or a negative value, come back unchanged.
QFixed RoundFixedPoint(QFixed magnitude, std::int32_t mode, std::int32_t decimals)
{
    if (decimals >= 8 || decimals < 0 || magnitude < 0)
        return magnitude;
    const std::uint64_t a = static_cast<std::uint64_t>(magnitude);
    const std::uint64_t u = kPow10[8 - decimals];
    std::uint64_t q = a / u;
    const std::uint64_t r = a - q * u;
    if ((mode == 0 && r >= u / 2) || (mode == 2 && r > 0))
        ++q;
    return static_cast<QFixed>(q * u);
}

std::string QNumConvert::DoubleToStr(QFixed v, const QNumConvertFormat* format)
{
    const QNumConvertFormat& f = format ? *format : DefaultFormat;
    if (f.m_HasLower && v < f.m_Lower)
        v = f.m_Lower;
    if (f.m_HasUpper && v > f.m_Upper)
        v = f.m_Upper;

    // Negating in unsigned arithmetic keeps the most negative value from overflowing.
    std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (a >= kMagnitudeLimit)
        a = static_cast<std::uint64_t>(kFixedMax);
    // With -1, rounding at eight decimals leaves the value as it is; the shown decimals are
    // counted after the split.
    std::int32_t d = f.m_Decimals == -1 ? 8 : f.m_Decimals;
    a = static_cast<std::uint64_t>(RoundFixedPoint(static_cast<QFixed>(a), f.m_RoundMode, d));
    // Rounding may carry into a tenth integer digit: keep nine, and d nines after the point.
    if (a >= kMagnitudeLimit)
        a = 99999999900000000ULL + (kPow10[8] - kPow10[8 - d]);
    // A negative value whose magnitude rounded to zero is then treated as zero, so it takes the
    // zero sign and not a minus.
    if (a == 0)
        v = 0;

    char decimals[8];
    std::uint64_t fraction = a % kPow10[8];
    for (int i = 7; i >= 0; --i, fraction /= 10)
        decimals[i] = static_cast<char>('0' + fraction % 10);
    char integer[9];   // integer[p]: the digit at position p, 0 the units
    std::uint64_t whole = a / kPow10[8];
    for (int p = 0; p < 9; ++p, whole /= 10)
        integer[p] = static_cast<char>('0' + whole % 10);
    // As many decimals as needed: d becomes the position of the last non-zero fraction digit, so
    // 1.50 gives d = 1.
    if (f.m_Decimals == -1) {
        d = 0;
        for (int i = 0; i < 8; ++i)
            if (decimals[i] != '0')
                d = i + 1;
    }

    const std::string_view fill(f.m_FillChar, f.FillLength());
    std::string text;
    text.reserve(32);
    bool leading = true;
    bool overflow = false;
    // With X3, 12345 sets overflow at the two highest digits and then writes "999"; every decimal
    // becomes 9 too. The units digit is never taken as leading, so zero prints "0".
    for (int p = 8; p >= 0; --p) {
        const char digit = integer[p];
        if (digit == '0' && p > 0 && leading && !overflow) {
            if (p < f.m_PadWidth)
                text += fill;
        } else if (f.m_MaxDigits > 0 && p >= f.m_MaxDigits) {
            overflow = true;
        } else {
            leading = false;
            text += overflow ? '9' : digit;
        }
        // A comma follows the millions and thousands digits once a digit has been written; before
        // that it becomes fill where padding reaches.
        if ((p == 6 || p == 3) && f.m_Comma) {
            if (!leading)
                text += ',';
            else if (p < f.m_PadWidth)
                text += fill;
        }
    }
    if (f.m_PointMode == 1 || (f.m_PointMode == 0 && d > 0))
        text += '.';
    for (int i = 0; i < d; ++i)
        text += overflow ? '9' : decimals[i];

    const char* sign = "";
    // The sign follows the clamped value; S writes a blank whenever no other sign was chosen,
    // including a negative number without M.
    if (v == 0 && f.m_ZeroSign)
        sign = f.m_ZeroSignEqual ? "=" : "±";
    else if (v > 0 && f.m_PlusSign)
        sign = "+";
    else if (v < 0 && f.m_MinusSign)
        sign = "-";
    else if (f.m_SpaceSign)
        sign = " ";
    text.insert(0, sign);

    if (f.m_FullWidth) {
        std::string wide;
        // If widening fails, the narrow text is logged and returned.
        if (!ToFullWidthCp932(text, wide)) {
            g_ErrorLog.Printf("QNumConvert::DoubleToStr");
            return text;
        }
        return wide;
    }
    return text;
}
