#pragma once
// fmEasyDiff and fmHardDiff: the Easy and Hard modes' difficulty, shown modally from the main
// form. OK keeps the values; Cancel, Esc and the close box put back those shown at opening.
#include "tools/blocktuner/forms/FormLoop.h"

// form is QForm::kEasy or QForm::kHard; focus, when given, is the edit that has the focus at
// first. True when closed with OK.
bool ShowDifficultyDialog(QBlockSettings& settings, QForm form, std::optional<QEdit> focus = std::nullopt);

// The rows of the "難易度" group every form has (ball count, speed, clear share, the second
// game's box and values), from y inside the current group box; returns the y below them.
float DifficultyRows(CToolUi& ui, QBlockSettings& settings, QForm form, QFormRequests& requests, float y);

// Pixels from one row of a form to the next.
constexpr float kFormRow = 24.0f;
