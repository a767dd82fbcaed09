// Flow control and waits: jumps, computed and conditional jumps, the script's end, timed
// and click waits.
#include "foundation/services/SystemCore.h"
#include "script/runner/QScriptRunner.h"

void QScriptRunner::CmdCFM() {}

void QScriptRunner::CmdCED() { Top().m_IsEnd = true; }

void QScriptRunner::CmdCJP()
{
    if (ArgCount() > 0)
        JumpTo(GetStringArg(0));
}

namespace {

// Argument index of the target chosen by k: 1 for k at most 0, else k + 1.
std::size_t ChosenTarget(std::int64_t k) { return k <= 0 ? 1 : static_cast<std::size_t>(k) + 1; }

} // namespace

void QScriptRunner::CmdCJC()
{
    const std::size_t target = ChosenTarget(WholeArg(0));
    if (target >= ArgCount())
        return;
    const std::string name = GetStringArg(target);
    if (!name.empty())
        JumpTo(name);
}

void QScriptRunner::CmdCJS()
{
    const QSystemCore* core = GetSystemCore();
    const std::int64_t lastSelect = core ? core->LastSelect : 0;
    const std::size_t target = ChosenTarget(lastSelect + WholeArg(0));
    if (target >= ArgCount())
        return;
    const std::string name = GetStringArg(target);
    if (!name.empty())
        JumpTo(name);
}

void QScriptRunner::CmdCIF()
{
    // The test is on the fixed-point value: 0.5 jumps.
    if (ArgCount() > 1 && FixedArg(0) != 0)
        JumpTo(GetStringArg(1));
}

void QScriptRunner::CmdCSJ()
{
    const QSystemCore* core = GetSystemCore();
    if (ArgCount() > 0 && core && core->SavingEnabled)
        JumpTo(GetStringArg(0));
}

void QScriptRunner::CmdCWT()
{
    m_WaitTime = WholeArg(0);
    StopFrame();
}

void QScriptRunner::CmdCCW()
{
    m_IsClickWait = true;
    StopFrame();
}

void QScriptRunner::CmdCCT()
{
    m_WaitTime = WholeArg(0);
    m_IsClickWait = true;
    StopFrame();
}
