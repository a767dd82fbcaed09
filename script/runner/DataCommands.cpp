// Data files ("@FDF", "@FDN") and array files ("@FRA") through the runner's reader.
// Arrays 0-4 hold numbers, 5-9 strings.
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

void QScriptRunner::CmdFDF()
{
    // The name and number stay in runner members for later @FDN and @FRA; QdtCnt restarts at 0.
    QdtFName = GetStringArg(0);
    QdtCallNum = WholeArg(1);
    QdtCnt = 0;
    m_DataFile.Select(QdtFName, QdtCallNum);
}

void QScriptRunner::CmdFDN()
{
    // Nothing is read before an @FDF has named a file.
    if (QdtFName.empty() || ArgCount() == 0)
        return;
    // The first argument's leading character decides the kind for every argument. A kind that does
    // not suit QdtCallNum, such as '#' with 7, reads nothing.
    const char kind = RefArg(0)->text.empty() ? 0 : RefArg(0)->text.front();
    const bool numbers = kind == '#' && QdtCallNum < 5;
    const bool strings = kind == '$' && QdtCallNum >= 5;
    if (!numbers && !strings)
        return;
    // Counts every value requested, before any is read.
    QdtCnt += static_cast<std::int32_t>(ArgCount());
    for (std::size_t i = 0; i < ArgCount(); ++i) {
        if (numbers) {
            QFixed value = 0;
            m_DataFile.NextNumber(value);
            m_Scope.SetNumberVar(*RefArg(i), value);
        } else {
            std::string text;
            m_DataFile.NextString(text);
            m_Scope.SetStringVar(*RefArg(i), text);
        }
    }
}

void QScriptRunner::CmdFRA()
{
    const QValue* reference = RefArg(1);
    // Needs a selected file and a variable reference in argument 1.
    if (QdtFName.empty() || !reference)
        return;
    std::vector<QFixed> values;
    m_DataFile.ReadArray(GetStringArg(0), values);
    m_Scope.SetNumberArray(*reference, values);
}
