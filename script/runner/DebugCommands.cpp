// Debugging aids, active only while debug output is on: a pause box and a print.
#include "foundation/app/MessageBox.h"
#include "foundation/debug/DebugReport.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

void QScriptRunner::CmdEBP()
{
    if (GetDebugOutputFlag())
        ShowMessageBox("一時停止", "一時停止中です.\n[OK]をクリックすると続行します.");
}

void QScriptRunner::CmdEOP()
{
    if (!GetDebugOutputFlag())
        return;
    std::string line = "■デバッグ出力■ ";
    for (std::size_t i = 0; i < ArgCount(); ++i) {
        if (i > 0)
            line += ", ";
        const QValue& argument = *RefArg(i);
        const char kind = argument.text.empty() ? 0 : argument.text.front();
        // Numbers and numeric variables print their value, anything else its string.
        if (kind == 'n' || kind == '#')
            line += FormatFixed(m_Scope.GetNumber(argument));
        else
            line += GetStringArg(i);
    }
    ReportDebugLine(line);
}
