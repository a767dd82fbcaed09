// Sub-routine calls with argument and return values.
#include <algorithm>

#include "foundation/debug/DebugReport.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

void QScriptRunner::CmdSBC()
{
    if (ArgCount() == 0)
        return;
    const std::string file = GetStringArg(0);
    const std::string label = GetStringArg(1);
    std::vector<QValue> values;
    for (std::size_t i = 2; i < ArgCount(); ++i)
        values.push_back(m_Scope.GetValue(*RefArg(i)));
    CallSub(file, label, std::move(values));
}

void QScriptRunner::CmdSBR()
{
    // The returning entry's evaluated values are handed over, not copied, when the entry goes
    // (a return without a call leaves it, and the refused return drops the values).
    const bool leaving = m_CallStack.GetSize() >= 2;
    std::vector<QValue> values;
    for (QValue& arg : Top().Argument) {
        const char kind = arg.text.empty() ? 0 : arg.text[0];
        values.push_back(leaving && (kind == '"' || kind == 'n') ? std::move(arg) : m_Scope.GetValue(arg));
    }
    ReturnSub(std::move(values));
}

void QScriptRunner::TakeValues(const std::vector<QValue>& values, const char* numberIntoString,
                               const char* stringIntoNumber)
{
    // values is read in place: storing into variables never touches the call stack.
    const std::size_t n = std::min(ArgCount(), values.size());
    for (std::size_t i = 0; i < n; ++i) {
        const QValue& value = values[i];
        const QValue& reference = *RefArg(i);
        const bool isString = !value.text.empty() && value.text.front() == '"';
        const bool intoString = !reference.text.empty() && reference.text.front() == '$';
        if (isString && intoString) {
            m_Scope.SetStringVar(reference, std::string_view(value.text).substr(1));
        } else if (!isString && !intoString) {
            m_Scope.SetNumberVar(reference, value.number);
        } else {
            // The pairs before this one stay assigned; the rest are not taken.
            ReportErrorF("%s", isString ? stringIntoNumber : numberIntoString);
            return;
        }
    }
}

void QScriptRunner::CmdSBA()
{
    TakeValues(Top().SubCallArg, "引数が数値なのに引数を取得する変数が文字変数です.",
               "引数が文字なのに引数を取得する変数が数値変数です.");
}

void QScriptRunner::CmdSBG()
{
    TakeValues(Top().SubCallRet, "返り値が数値なのに返り値を取得する変数が文字変数です.",
               "返り値が文字なのに返り値を取得する変数が数値変数です.");
}
