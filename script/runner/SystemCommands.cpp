// Menu requests of the game core, movies and the mouse cursor.
#include "foundation/input/InputState.h"
#include "foundation/services/SystemCore.h"
#include "script/links/LayerManagerLink.h"
#include "script/runner/QScriptRunner.h"

// Maps a menu code to a core request: 21, 22 and 23 all toggle the screen mode, any other code
// does nothing, and the frame ends whether or not a core exists.
void QScriptRunner::CmdMNF()
{
    if (QSystemCore* core = GetSystemCore()) {
        switch (WholeArg(0)) {
        case 11: core->RequestLoadPage(); break;
        case 12: core->RequestSavePage(); break;
        case 13: core->RequestQuickLoad(); break;
        case 14: core->RequestQuickSave(); break;
        case 21:
        case 22:
        case 23: core->ToggleScreenMode(); break;
        case 24: core->RequestHideLayers(); break;
        case 51: core->OpenHelp(); break;
        case 52: core->OpenHomePage(); break;
        default: break;
        }
    }
    StopFrame();
}

void QScriptRunner::CmdMVP()
{
    // A name, a whole number and a truth value go to the layer link; the frame ends even when
    // there is no link.
    if (m_Links.layers)
        m_Links.layers->PlayMovie(GetStringArg(0), WholeArg(1), TruthArg(2));
    StopFrame();
}

void QScriptRunner::CmdMCL()
{
    if (QSystemCore* core = GetSystemCore())
        core->SetCursorFile(GetStringArg(0));
}

void QScriptRunner::CmdMCH()
{
    // Both cursor auto-hide commands do nothing without an input link.
    if (m_Links.input)
        m_Links.input->EnableCursorAutoHide();
}

void QScriptRunner::CmdMCS()
{
    if (m_Links.input)
        m_Links.input->DisableCursorAutoHide();
}
