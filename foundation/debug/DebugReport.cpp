/*
 * Builds each report line with its fixed prefix, cuts it to the report limit and passes it to the
 * debug window's slot. Plain lines go to an open window and to the kept history. Gated lines do so
 * only while the debug-output flag is on and are otherwise only kept. Error lines first open a
 * window. Every line, shown or not, is counted for CountReportLines.
 */
#include "foundation/debug/DebugReport.h"

#include "foundation/debug/ReportLineLimit.h"
#include "foundation/paths/ShownFilePath.h"
#include "platform/runtime/StderrLine.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Measures with a copy of the arguments, since vsnprintf consumes them, then formats into a buffer
// one byte longer for the terminating zero, which resize drops; a format error or empty result
// gives an empty string.
std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::atomic<std::uint64_t> g_ReportLines{0};

void AddLine(std::string line)
{
    // Counted before the limit and whether or not a window is open, so a step's line always shows
    // in CountReportLines.
    ++g_ReportLines;
    LimitReportLine(line);
    AddDebugWindowLine(line);
}

// A gated line while the debug output is off is only kept for a window opened later.
void AddGatedLine(std::string line)
{
    ++g_ReportLines;
    LimitReportLine(line);
    if (GetDebugOutputFlag())
        AddDebugWindowLine(line);
    else
        KeepDebugWindowLine(line);
}

// Open takes no history here, so a window this opens starts with this error line rather than the
// kept reports.
void AddErrorLine(std::string line)
{
    OpenDebugWindow();
    AddLine(std::move(line));
}

std::string Join(std::string_view a, std::string_view b, std::string_view c = {})
{
    std::string line;
    line.reserve(a.size() + b.size() + c.size());
    line.append(a).append(b).append(c);
    return line;
}

std::string NumberedLine(const char* prefix, int line, std::string_view text)
{
    char number[32];
    std::snprintf(number, sizeof number, "%s[%03d] ", prefix, line);
    return Join(number, text);
}

} // namespace

void ReportLoading(std::string_view name)
{
    AddGatedLine(Join(">> ", ShownFilePath(name), " を読み込んでいます."));
}

void ReportMissingFile(std::string_view name)
{
    AddErrorLine(Join("【エラー】 ファイル ", ShownFilePath(name), " が見つかりません."));
}

void ReportWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    AddGatedLine(Join("【警告】 ", text));
}

void ReportScriptLine(int line, std::string_view text)
{
    AddGatedLine(NumberedLine("", line, text));
}

void ReportSubCallLine(int line, std::string_view text)
{
    AddLine(NumberedLine("→ ", line, text));
}

void ReportError(std::string_view text)
{
    AddErrorLine(Join("【エラー】 ", text));
}

void ReportErrorAlsoOnTerminal(std::string_view text)
{
    WriteStderrLine(Join("エラー: ", text));
    ReportError(text);
}

void ReportWarningAlsoOnTerminal(std::string_view text)
{
    WriteStderrLine(Join("警告: ", text));
    AddGatedLine(Join("【警告】 ", text));
}

void ReportErrorOnTerminalOnce(std::atomic<bool>& told, std::string_view text)
{
    // exchange sets the flag and returns the old value in one step, so only one caller ever sees
    // false.
    if (!told.exchange(true))
        ReportErrorAlsoOnTerminal(text);
    else
        ReportError(text);
}

void ReportErrorF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    AddErrorLine(Join("【エラー】 ", text));
}

void ReportDebugLine(std::string_view text)
{
    AddGatedLine(std::string(text));
}

void ReportDebugLineF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    AddGatedLine(std::move(text));
}

std::uint64_t CountReportLines()
{
    return g_ReportLines.load();
}
