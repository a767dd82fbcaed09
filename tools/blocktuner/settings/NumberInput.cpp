#include "tools/blocktuner/settings/NumberInput.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<QEditRange, kEditCount> kRanges = {{
    {0, 99, "7", 2},         // ball count
    {1, 99, "15", 2},        // ball speed
    {1, 100, "80", 3},       // clear share
    {1, 99, "15", 2},        // second speed
    {1, 100, "80", 3},       // second clear share
    {1, 99999, "640", 5},    // window width
    {1, 99999, "480", 5},    // window height
    {1, 99, "20", 2},        // block width
    {1, 99, "20", 2},        // block height
    {0, 99999, "0", 5},      // background x
    {0, 99999, "0", 5},      // background y
    {0, 256, "0", 3},        // music track
    {0, 256, "0", 3},        // start track
    {0, 256, "0", 3},        // bonus track
}};

}  // namespace

const QEditRange& EditRange(QEdit edit)
{
    return kRanges[static_cast<std::size_t>(edit)];
}

bool FilterDigitKey(unsigned key)
{
    return key < 32 || (key >= '0' && key <= '9');
}

bool CheckIntegerInput(std::string_view text, int min, int max)
{
    if (text.empty())
        return false;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        if (value <= max)   // stops growing once past max, so no overflow
            value = value * 10 + (c - '0');
    }
    return value >= min && value <= max;
}

std::string RangeMessage(int min, int max)
{
    return std::to_string(min) + " ～ " + std::to_string(max) + "までの整数を入力してください。";
}

std::optional<std::string> LeaveEdit(QBlockSettings& settings, QForm form, QEdit edit)
{
    const QEditRange& range = EditRange(edit);
    std::string& text = settings.Text(form, edit);
    if (!CheckIntegerInput(text, range.m_Min, range.m_Max)) {
        text = range.m_PutBack;
        return RangeMessage(range.m_Min, range.m_Max);
    }
    if (!settings.Difficulty(form).m_SecondGame) {
        if (edit == QEdit::kBallSpeed)
            settings.Text(form, QEdit::kSecondSpeed) = text;
        else if (edit == QEdit::kClearPercent)
            settings.Text(form, QEdit::kSecondClearPercent) = text;
    }
    return std::nullopt;
}
