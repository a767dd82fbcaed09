#pragma once
// The numeric edits' rules: which keys they take, their ranges, and what happens when the
// author leaves one.
#include <optional>
#include <string>
#include <string_view>

#include "tools/blocktuner/settings/BlockSettings.h"

struct QEditRange {
    int m_Min, m_Max;
    const char* m_PutBack;  // the text an invalid entry is replaced with (the same in all forms)
    int m_MaxLength;        // characters the edit takes while typing
};
const QEditRange& EditRange(QEdit edit);

// Typing: '0' to '9' and control characters (below 32) pass, any other key is dropped.
bool FilterDigitKey(unsigned key);

// True when the text is not empty, holds only the digits 0 to 9, and its value lies in
// min..max (any number of digits: a pasted long one is simply out of range).
bool CheckIntegerInput(std::string_view text, int min, int max);
// "<min> ～ <max>までの整数を入力してください。", shown with kInputErrorCaption.
std::string RangeMessage(int min, int max);
constexpr const char* kInputErrorCaption = "入力エラー";

// Leaving an edit: an invalid text is replaced with the edit's put-back text and the range
// message is returned (the form shows it and gives the edit the focus again). A valid ball
// speed or clear share is copied into the second game's edit while the form's second-game
// box is off.
std::optional<std::string> LeaveEdit(QBlockSettings& settings, QForm form, QEdit edit);
