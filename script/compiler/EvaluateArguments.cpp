/*
 * Turns compiled arguments into values at run time. Folded single tokens are reused as they are,
 * and every other argument is evaluated over the live scope and checked against its signature
 * letter. Variable arguments come out as references whose text is the variable name.
 */
#include "script/compiler/Evaluator.h"

#include "script/compiler/CompileReports.h"
#include "script/compiler/TokenizeArgument.h"

bool ValueFitsLetter(char letter, const QValue& value)
{
    // The first text byte is the kind: 'n' for a number, '"' for a string literal; an empty text
    // gives 0, which fails every listed letter.
    const char kind = value.text.empty() ? 0 : value.text[0];
    switch (letter) {
    case 'A': return kind == 'n' || kind == '"';
    case 'N':
    case 'n':
    case 's':
    case 'a': return kind == 'n';
    case 'S': return kind == '"';
    default: return true;
    }
}

void EvaluateLineArguments(const QParsedLine& line, QScope& scope, std::vector<QValue>& out)
{
    // out is resized rather than rebuilt, so each slot's storage is reused by the in-place
    // EvaluatePostfix.
    out.resize(line.m_Args.size());
    for (std::size_t i = 0; i < line.m_Args.size(); ++i) {
        const QParsedArg& arg = line.m_Args[i];
        QValue& value = out[i];
        const bool variable = arg.m_Letter == 'n' || arg.m_Letter == 's' || arg.m_Letter == 'a';
        // A folded variable argument is already its reference; an unfolded one-token
        // subscript such as #a[#i] still has to be read.
        if (arg.m_Tokens.size() == 1 && (!variable || arg.m_Folded)) {
            value = arg.m_Tokens.front();
            continue;
        }
        EvaluatePostfix(arg.m_Tokens, scope, &line, value);
        if (!ValueFitsLetter(arg.m_Letter, value))
            ReportBadArgument(&line);
        if (variable)
            value.text = arg.m_VarName;
    }
}

QValue EvaluateExpressionText(std::string_view text, QScope& scope)
{
    std::vector<QValue> tokens;
    std::string name;
    // With no line, errors are reported without a script line. The name and the returned position
    // are not used.
    TokenizeArgument(text, 0, false, nullptr, tokens, name);
    return EvaluatePostfix(tokens, scope, nullptr);
}
