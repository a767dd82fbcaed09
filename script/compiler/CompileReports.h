#pragma once
// Error reports of the line compiler and the evaluator: the message as an error
// line, then the offending script line ("→ [%03d] %s") when one is at hand.
#include "script/compiler/QParsedLine.h"

void ReportBadArgument(const QParsedLine* line);       // "引数が不適切です."
void ReportTooFewArguments(const QParsedLine* line);   // "引数が少なすぎます."
void ReportBadExpression(const QParsedLine* line);     // "数式もしくは文字式に誤りがあります."
void ReportUnknownCommand(const QParsedLine* line);    // "未知の命令が存在します."
// Any other compiler message, with the line when one is at hand.
void ReportCompileError(const char* message, const QParsedLine* line);
