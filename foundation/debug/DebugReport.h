#pragma once
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/debug/DebugWindow.h"
#include "foundation/types/FormatFixed.h"

#include <atomic>
#include <cstdint>
#include <string_view>

// Reports about the game's own scripts and definition files, shown in the debug window.
// Called on the primary thread. Each builds one line (at most 511 bytes) and adds it when a
// debug window is open; every line is also kept for a window opened later (see
// AddDebugWindowLine). Error reports open the window first (not in full screen); the gated
// ones show their line only while the debug-output flag is on, and are only kept while it is
// off.
//
// Tests capture the lines with CDebugLineCapture (foundation/debug/DebugLineCapture.h).

// The two file reports take the engine's name of the file (as a script writes it, "Novel\Start.qsn")
// and show it as ShownFilePath does ("Novel/Start.qsn"): the message font draws "\" as a yen sign.
// ">> " name " を読み込んでいます."; gated.
void ReportLoading(std::string_view name);
// "【エラー】 ファイル " name " が見つかりません."; always, opens the window.
void ReportMissingFile(std::string_view name);
// "【警告】 " + formatted text; gated.
void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "[%03d] %s", the runner's trace of an executed line; gated.
void ReportScriptLine(int line, std::string_view text);
// "→ [%03d] %s", the offending script line after an error; whenever the window is open,
// never opens it.
void ReportSubCallLine(int line, std::string_view text);
// "【エラー】 " + text (taken as is, "%" included); always, opens the window.
void ReportError(std::string_view text);
// "【エラー】 " + text; always, opens the window, and the text on stderr as well: a fault a
// newcomer meets before ever opening the debug window.
void ReportErrorAlsoOnTerminal(std::string_view text);
// "【警告】 " + text, gated, and "警告: " + text on stderr always: a notice about the player's own
// files (kept as they are on purpose) that is no fault, so it opens no window.
void ReportWarningAlsoOnTerminal(std::string_view text);
// ReportErrorAlsoOnTerminal the first time (told false, then set), ReportError after that: with
// one flag per kind of fault, a fault that a script repeats every frame reaches the terminal
// once a run.
void ReportErrorOnTerminalOnce(std::atomic<bool>& told, std::string_view text);
// "【エラー】 " + formatted text; always, opens the window.
void ReportErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text as is; gated.
void ReportDebugLine(std::string_view text);
// Formatted text; gated.
void ReportDebugLineF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// How many lines the reports above have made so far in this run: whether a step reported
// anything at all is the difference across it.
std::uint64_t CountReportLines();
