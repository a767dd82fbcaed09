// The scene-wide layer commands: loads, updates, transitions, effects, CG motion, the
// hide list, dialogs and the save point.
#include "foundation/services/SaveSlots.h"
#include "script/links/LayerManagerLink.h"
#include "script/runner/QScriptRunner.h"

void QScriptRunner::CmdLLD()
{
    // LayerArg has already reported a bad layer number; nothing is loaded then.
    if (ILayerLink* layer = LayerArg())
        layer->LoadFile(GetStringArg(1));
}

void QScriptRunner::CmdLLP()
{
    if (ILayerLink* layer = LayerArg()) {
        layer->LoadFile(GetStringArg(3));
        // The position is set on the active content after the file has been loaded into it.
        layer->GetActiveContent().SetPosition(WholeArg(1), WholeArg(2));
    }
}

void QScriptRunner::CmdLCL()
{
    if (ILayerLink* layer = LayerArg())
        layer->DiscardPrepared();
}

void QScriptRunner::CmdLCA()
{
    // Only what is shown goes into the snapshot that later saves write.
    if (m_Links.layers)
        m_Links.layers->DiscardAllPrepared();
    // The snapshot is taken even without a layer link.
    if (QSaveSlots* slots = GetSaveSlots())
        slots->TakeSnapshot();
}

void QScriptRunner::CmdLUD()
{
    if (m_Links.layers)
        m_Links.layers->UpdateLayers();
    // The frame stops even without a layer link, as in the other commands here that call
    // StopFrame.
    StopFrame();
}

void QScriptRunner::CmdLUT()
{
    if (m_Links.layers)
        m_Links.layers->SetScreenTransition(WholeArg(0), WholeArg(1));
}

void QScriptRunner::CmdLDT()
{
    if (m_Links.layers)
        m_Links.layers->SetDialogTransition(WholeArg(0), WholeArg(1));
}

void QScriptRunner::CmdLFA()
{
    // Whole arguments 0-4 go singly and the rest as one list: @LFA 1 2 3 4 5 6 7 passes {6, 7}.
    if (m_Links.layers)
        m_Links.layers->AddLayerEffect(WholeArg(0), WholeArg(1), WholeArg(2), WholeArg(3), WholeArg(4),
                                       WholeArgsFrom(5));
}

void QScriptRunner::CmdLFS()
{
    if (m_Links.layers)
        m_Links.layers->ApplyLayerEffects();
    StopFrame();
}

void QScriptRunner::CmdLFE()
{
    if (m_Links.layers)
        m_Links.layers->EndLayerEffects();
    StopFrame();
}

void QScriptRunner::CmdLPG()
{
    if (m_Links.layers)
        m_Links.layers->LoadCgMotion(GetStringArg(0));
}

void QScriptRunner::CmdLPA()
{
    if (!m_Links.layers)
        return;
    // Arguments 2-5 and 6-9 fill each RECT in member order.
    const RECT start{WholeArg(2), WholeArg(3), WholeArg(4), WholeArg(5)};
    const RECT end{WholeArg(6), WholeArg(7), WholeArg(8), WholeArg(9)};
    m_Links.layers->AddCgMotion(WholeArg(0), WholeArg(1), start, end, WholeArg(10));
}

void QScriptRunner::CmdLSH()
{
    if (!m_Links.layers)
        return;
    std::vector<int> layers = WholeArgsFrom(0);
    // The list is passed in reverse argument order: @LSH 1 2 3 passes {3, 2, 1}.
    m_Links.layers->SetSystemHideLayers({layers.rbegin(), layers.rend()});
}

void QScriptRunner::CmdLDG()
{
    // Arguments go out of order: string 2 first, then whole 0 and 1, then string 3.
    if (m_Links.layers)
        m_Links.layers->OpenDialog(GetStringArg(2), WholeArg(0), WholeArg(1), GetStringArg(3));
    StopFrame();
}

void QScriptRunner::CmdLDB()
{
    // As in @LDG, string 2 leads; whole arguments from 3 on go as one list.
    if (m_Links.layers)
        m_Links.layers->OpenButtonDialog(GetStringArg(2), WholeArg(0), WholeArg(1), WholeArgsFrom(3));
    StopFrame();
}
