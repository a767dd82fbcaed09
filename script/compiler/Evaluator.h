#pragma once
// Evaluation of compiled expressions over script variables.
#include <span>
#include <string_view>
#include <vector>

#include "foundation/types/QValue.h"
#include "script/compiler/QParsedLine.h"
#include "script/scope/QScope.h"

// Evaluates a postfix list (never changed) and gives a number or string
// literal; an empty list gives the number 0. line (may be null) names the
// script line in error reports.
QValue EvaluatePostfix(std::span<const QValue> tokens, QScope& scope, const QParsedLine* line);
// Same, into out (its storage reused).
void EvaluatePostfix(std::span<const QValue> tokens, QScope& scope, const QParsedLine* line, QValue& out);

// One value per argument of a compiled command line, in order; variable
// arguments arrive as references (number: element index x 10^8, text: name).
void EvaluateLineArguments(const QParsedLine& line, QScope& scope, std::vector<QValue>& out);

// Compiles text as one expression (no folding, no line) and evaluates it.
QValue EvaluateExpressionText(std::string_view text, QScope& scope);

// Whether a value has the kind a signature letter asks for: 'A' a number or a
// string, 'N', 'n', 's', 'a' a number, 'S' a string; any other letter takes all.
bool ValueFitsLetter(char letter, const QValue& value);
