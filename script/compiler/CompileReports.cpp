/*
 * Each report writes its message as an error line and, when a compiled line is given, follows it
 * with that line's number and text.
 */
#include "script/compiler/CompileReports.h"

#include "foundation/debug/DebugReport.h"

void ReportCompileError(const char* message, const QParsedLine* line)
{
    ReportErrorF("%s", message);
    if (line)
        ReportSubCallLine(line->m_Line, line->m_Text);
}

void ReportBadArgument(const QParsedLine* line) { ReportCompileError("引数が不適切です.", line); }
void ReportTooFewArguments(const QParsedLine* line) { ReportCompileError("引数が少なすぎます.", line); }
void ReportBadExpression(const QParsedLine* line) { ReportCompileError("数式もしくは文字式に誤りがあります.", line); }
void ReportUnknownCommand(const QParsedLine* line) { ReportCompileError("未知の命令が存在します.", line); }
