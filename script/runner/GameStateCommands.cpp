// The game core's members that scripts set and read: click interrupt, caption, the block
// game's hand-over and result, the last choice, save texts and the saving switch.
#include "foundation/services/SystemCore.h"
#include "script/runner/QScriptRunner.h"

void QScriptRunner::CmdCIT()
{
    if (QSystemCore* core = GetSystemCore()) {
        // Flag 1 turns the click interrupt on with the file in argument 0; @CIE sets it back to 0.
        core->ClickInterruptFlag = 1;
        core->ClickInterruptFile = GetStringArg(0);
    }
}

void QScriptRunner::CmdCIE()
{
    if (QSystemCore* core = GetSystemCore())
        core->ClickInterruptFlag = 0;
}

void QScriptRunner::CmdCWC()
{
    if (QSystemCore* core = GetSystemCore())
        core->SetCaption(GetStringArg(0));
}

void QScriptRunner::CmdCIP()
{
    if (QSystemCore* core = GetSystemCore()) {
        core->SystemMode = WholeArg(0);
        // The string is optional; without it, SystemStr keeps its earlier value.
        if (ArgCount() > 1)
            core->SystemStr = GetStringArg(1);
    }
    // The frame stops even without a system core.
    StopFrame();
}

void QScriptRunner::CmdCIR()
{
    const QSystemCore* core = GetSystemCore();
    // Without a system core, 0 is stored; @CLS does the same.
    StoreWhole(0, core ? core->InnerResult : 0);
}

void QScriptRunner::CmdCLS()
{
    const QSystemCore* core = GetSystemCore();
    StoreWhole(0, core ? core->LastSelect : 0);
}

void QScriptRunner::CmdCSM()
{
    if (QSystemCore* core = GetSystemCore()) {
        core->SaveMessage[0] = GetStringArg(0);
        core->SaveMessage[1] = GetStringArg(1);
        core->SaveMosaic = WholeArg(2);
    }
}

void QScriptRunner::CmdCSE()
{
    // @CSJ jumps only while this switch is on; @CSD turns it off.
    if (QSystemCore* core = GetSystemCore())
        core->SavingEnabled = true;
}

void QScriptRunner::CmdCSD()
{
    if (QSystemCore* core = GetSystemCore())
        core->SavingEnabled = false;
}
