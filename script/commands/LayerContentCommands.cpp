// Commands on the content of one layer (whole argument 0): draw handles and animations,
// buttons, on-screen strings, counters, number displays and progress bars.
#include <algorithm>

#include "foundation/debug/DebugReport.h"
#include "script/links/LayerManagerLink.h"
#include "script/runner/QScriptRunner.h"

// Each command here does nothing when LayerArg gives no layer. This one passes handle + 1 to
// AddDrawHandles (handle 4 gives 5) before the animation is queued and the cell is placed on that
// handle.
void QScriptRunner::CmdANC()
{
    if (ILayerLink* layer = LayerArg()) {
        const int handle = WholeArg(1);
        layer->AddDrawHandles(handle + 1);
        layer->QueueAnime(handle, WholeArg(2));
        layer->SetCellPosition(handle, WholeArg(3), WholeArg(4));
    }
}

// Unlike CmdANC, this does not call AddDrawHandles. The trail comes from arguments 5 to 8 and is
// set before the animation is queued and placed.
void QScriptRunner::CmdANB()
{
    if (ILayerLink* layer = LayerArg()) {
        const int handle = WholeArg(1);
        layer->SetCellTrail(handle, WholeArg(5), WholeArg(6), WholeArg(7), TruthArg(8));
        layer->QueueAnime(handle, WholeArg(2));
        layer->SetCellPosition(handle, WholeArg(3), WholeArg(4));
    }
}

void QScriptRunner::CmdANP()
{
    if (ILayerLink* layer = LayerArg())
        layer->PlayAnime(WholeArg(1));
}

void QScriptRunner::CmdANS()
{
    if (ILayerLink* layer = LayerArg())
        layer->StopAnime(WholeArg(1));
}

// Passes -1 as the animation for the handle in argument 1.
void QScriptRunner::CmdAND()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetAnime(WholeArg(1), -1);
}

void QScriptRunner::CmdANL()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetCellPosition(WholeArg(1), WholeArg(2), WholeArg(3));
}

// Stores the handle's animation value into the variable of argument 2.
void QScriptRunner::CmdANV()
{
    if (ILayerLink* layer = LayerArg())
        StoreNumber(2, layer->GetAnimeValue(WholeArg(1)));
}

// std::max gives the higher layer index when both kinds are loaded, and -1 only when neither is.
// For example, buttons at 3 and no map gives 3. Without a layer manager both are -1, so the
// command warns and returns.
void QScriptRunner::CmdBSW()
{
    const int buttons = m_Links.layers ? m_Links.layers->FindLayerByKind(ILayerManagerLink::kKindButtons) : -1;
    const int map = m_Links.layers ? m_Links.layers->FindLayerByKind(ILayerManagerLink::kKindClickableMap) : -1;
    const int n = std::max(buttons, map);
    if (n < 0) {
        ReportWarning("QBTファイルかQCMファイルがレイヤーに読み込まれてないのにボタン入力をしようとしています.");
        return;
    }
    // Input is enabled on the chosen layer before the runner marks itself as waiting on layers and
    // stops the frame.
    m_Links.layers->GetLayer(n)->EnableInput();
    m_IsLayerWait = true;
    StopFrame();
}

void QScriptRunner::CmdBCO()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetButtonChecked(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdBCE()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetButtonEnabled(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdBCH()
{
    // A non-zero argument hides the button.
    if (ILayerLink* layer = LayerArg())
        layer->SetButtonVisible(WholeArg(1), !TruthArg(2));
}

void QScriptRunner::CmdBCR()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetButtonDecides(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdBCP()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetDrawAnime(WholeArg(1), WholeArg(2));
}

void QScriptRunner::CmdTUD()
{
    // The command names no layer: every used layer redraws its strings (other contents
    // ignore it).
    if (m_Links.layers) {
        // The count reported by the manager is capped at kLayerCount, so the loop never asks for
        // an index beyond the fixed layer range.
        const int used = std::min(m_Links.layers->GetUsedLayerCount(), ILayerManagerLink::kLayerCount);
        for (int i = 0; i < used; ++i)
            if (ILayerLink* layer = m_Links.layers->GetLayer(i))
                layer->RefreshStrings();
    }
    // StopFrame runs even when there is no layer manager.
    StopFrame();
}

void QScriptRunner::CmdTCT()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetStringText(WholeArg(1), GetStringArg(2));
}

void QScriptRunner::CmdTCP()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetStringPosition(WholeArg(1), WholeArg(2), WholeArg(3));
}

void QScriptRunner::CmdTCV()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetStringVisible(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdNSS()
{
    if (ILayerLink* layer = LayerArg())
        layer->ShowFixedCounter(WholeArg(1));
}

void QScriptRunner::CmdNSH()
{
    if (ILayerLink* layer = LayerArg())
        layer->HideFixedCounter(WholeArg(1));
}

// This sets the fixed counter's value; CmdNCV below sets the other kind of counter. Both take the
// value through FixedArg.
void QScriptRunner::CmdNSV()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetFixedCounterValue(WholeArg(1), FixedArg(2));
}

// The format and the position are set on the same counter index, in that order.
void QScriptRunner::CmdNCC()
{
    if (ILayerLink* layer = LayerArg()) {
        const int counter = WholeArg(1);
        layer->SetCounterFormat(counter, WholeArg(2));
        layer->SetCounterPosition(counter, WholeArg(3), WholeArg(4));
    }
}

void QScriptRunner::CmdNCS()
{
    if (ILayerLink* layer = LayerArg())
        layer->ShowCounter(WholeArg(1));
}

void QScriptRunner::CmdNCH()
{
    if (ILayerLink* layer = LayerArg())
        layer->HideCounter(WholeArg(1));
}

void QScriptRunner::CmdNCV()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetCounterValue(WholeArg(1), FixedArg(2));
}

void QScriptRunner::CmdNDS()
{
    if (ILayerLink* layer = LayerArg())
        layer->AddNumberDisplay(WholeArg(1), WholeArg(2), WholeArg(3), FixedArg(4));
}

void QScriptRunner::CmdNDM()
{
    if (ILayerLink* layer = LayerArg())
        layer->AddMarkDisplay(WholeArg(1), WholeArg(2), WholeArg(3));
}

// Takes no index, so the whole layer's number and mark displays are cleared together.
void QScriptRunner::CmdNDD()
{
    if (ILayerLink* layer = LayerArg())
        layer->ClearDisplays();
}

void QScriptRunner::CmdPBV()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetBarValue(WholeArg(1), FixedArg(2));
}

void QScriptRunner::CmdPBS()
{
    if (ILayerLink* layer = LayerArg())
        layer->SetBarPosition(WholeArg(1), WholeArg(2), WholeArg(3));
}

void QScriptRunner::CmdPBH()
{
    if (ILayerLink* layer = LayerArg())
        layer->HideBar(WholeArg(1));
}
