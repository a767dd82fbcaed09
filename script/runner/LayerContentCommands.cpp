// Commands on the content of one layer (whole argument 0): draw handles and animations,
// buttons, on-screen strings, counters, number displays and progress bars.
#include <algorithm>
#include <limits>

#include "foundation/debug/DebugReport.h"
#include "script/links/LayerManagerLink.h"
#include "script/runner/QScriptRunner.h"

void QScriptRunner::CmdANC()
{
    // ContentArg resolves whole argument 0 to that layer's active content. A bad layer number or a
    // missing link yields null, and the command does nothing.
    if (ILayerContentLink* content = ContentArg()) {
        const int handle = WholeArg(1);
        // The largest handle asks for as many handles as there can be: the content refuses
        // a count beyond its limit.
        content->AddDrawHandles(handle < std::numeric_limits<int>::max() ? handle + 1 : handle);
        // Handles were added first, so handle 3 has asked for 4 handles before its anime is queued
        // here.
        content->QueueAnime(handle, WholeArg(2));
        content->SetCellPosition(handle, WholeArg(3), WholeArg(4));
    }
}

void QScriptRunner::CmdANB()
{
    if (ILayerContentLink* content = ContentArg()) {
        const int handle = WholeArg(1);
        // Unlike @ANC, no handles are added here; the trail from arguments 5-8 is set before the
        // anime is queued.
        content->SetCellTrail(handle, WholeArg(5), WholeArg(6), WholeArg(7), TruthArg(8));
        content->QueueAnime(handle, WholeArg(2));
        content->SetCellPosition(handle, WholeArg(3), WholeArg(4));
    }
}

void QScriptRunner::CmdANP()
{
    if (ILayerContentLink* content = ContentArg())
        content->PlayAnime(WholeArg(1));
}

void QScriptRunner::CmdANS()
{
    if (ILayerContentLink* content = ContentArg())
        content->StopAnime(WholeArg(1));
}

void QScriptRunner::CmdAND()
{
    if (ILayerContentLink* content = ContentArg())
        content->SetAnime(WholeArg(1), -1);
}

void QScriptRunner::CmdANL()
{
    if (ILayerContentLink* content = ContentArg())
        content->SetCellPosition(WholeArg(1), WholeArg(2), WholeArg(3));
}

void QScriptRunner::CmdANV()
{
    // The value goes into the variable in argument 2; when that argument is missing, nothing is
    // stored.
    if (ILayerContentLink* content = ContentArg())
        StoreNumber(2, content->GetAnimeValue(WholeArg(1)));
}

void QScriptRunner::CmdBSW()
{
    const int buttons = m_Links.layers ? m_Links.layers->FindLayerByKind(ILayerManagerLink::kKindButtons) : -1;
    const int map = m_Links.layers ? m_Links.layers->FindLayerByKind(ILayerManagerLink::kKindClickableMap) : -1;
    // Either layer may be missing (-1). With both present, the higher-numbered one wins, so
    // buttons at 2 and map at 5 picks 5.
    const int n = std::max(buttons, map);
    if (n < 0) {
        ReportWarning("QBTファイルかQCMファイルがレイヤーに読み込まれてないのにボタン入力をしようとしています.");
        return;
    }
    // n is at least 0 only when m_Links.layers exists, since without it both lookups give -1.
    // Input goes to the shown content, not the active one.
    m_Links.layers->GetLayer(n)->GetShownContent().EnableInput();
    m_IsLayerWait = true;
    StopFrame();
}

void QScriptRunner::CmdBCO()
{
    // Button setters take the button number in argument 1 and a truth value in argument 2.
    if (ILayerContentLink* content = ContentArg())
        content->SetButtonChecked(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdBCE()
{
    if (ILayerContentLink* content = ContentArg())
        content->SetButtonEnabled(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdBCH()
{
    // A non-zero argument hides the button.
    if (ILayerContentLink* content = ContentArg())
        content->SetButtonVisible(WholeArg(1), !TruthArg(2));
}

void QScriptRunner::CmdBCR()
{
    if (ILayerContentLink* content = ContentArg())
        content->SetButtonDecides(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdBCP()
{
    // @BCP passes whole argument 2 to SetDrawAnime rather than a truth value.
    if (ILayerContentLink* content = ContentArg())
        content->SetDrawAnime(WholeArg(1), WholeArg(2));
}

void QScriptRunner::CmdTUD()
{
    // The command names no layer: every used layer redraws its strings (other contents
    // ignore it).
    if (m_Links.layers) {
        // Capped at kLayerCount so a larger used count cannot ask for layers beyond that range;
        // null layers are skipped.
        const int used = std::min(m_Links.layers->GetUsedLayerCount(), ILayerManagerLink::kLayerCount);
        for (int i = 0; i < used; ++i)
            if (ILayerLink* layer = m_Links.layers->GetLayer(i))
                layer->GetActiveContent().RefreshStrings();
    }
    // The frame stops even without a layer link.
    StopFrame();
}

void QScriptRunner::CmdTCT()
{
    // String setters take the string number in argument 1.
    if (ILayerContentLink* content = ContentArg())
        content->SetStringText(WholeArg(1), GetStringArg(2));
}

void QScriptRunner::CmdTCP()
{
    if (ILayerContentLink* content = ContentArg())
        content->SetStringPosition(WholeArg(1), WholeArg(2), WholeArg(3));
}

void QScriptRunner::CmdTCV()
{
    if (ILayerContentLink* content = ContentArg())
        content->SetStringVisible(WholeArg(1), TruthArg(2));
}

void QScriptRunner::CmdNSS()
{
    if (ILayerContentLink* content = ContentArg())
        content->ShowFixedCounter(WholeArg(1));
}

void QScriptRunner::CmdNSH()
{
    if (ILayerContentLink* content = ContentArg())
        content->HideFixedCounter(WholeArg(1));
}

void QScriptRunner::CmdNSV()
{
    // The value goes as fixed-point, so a fraction reaches the counter; the counter number is
    // whole.
    if (ILayerContentLink* content = ContentArg())
        content->SetFixedCounterValue(WholeArg(1), FixedArg(2));
}

void QScriptRunner::CmdNCC()
{
    if (ILayerContentLink* content = ContentArg()) {
        const int counter = WholeArg(1);
        // Format and position are set on the same counter number, format first.
        content->SetCounterFormat(counter, WholeArg(2));
        content->SetCounterPosition(counter, WholeArg(3), WholeArg(4));
    }
}

void QScriptRunner::CmdNCS()
{
    if (ILayerContentLink* content = ContentArg())
        content->ShowCounter(WholeArg(1));
}

void QScriptRunner::CmdNCH()
{
    if (ILayerContentLink* content = ContentArg())
        content->HideCounter(WholeArg(1));
}

void QScriptRunner::CmdNCV()
{
    // As with @NSV, the value stays fixed-point.
    if (ILayerContentLink* content = ContentArg())
        content->SetCounterValue(WholeArg(1), FixedArg(2));
}

void QScriptRunner::CmdNDS()
{
    // Three whole arguments and a fixed-point fourth.
    if (ILayerContentLink* content = ContentArg())
        content->AddNumberDisplay(WholeArg(1), WholeArg(2), WholeArg(3), FixedArg(4));
}

void QScriptRunner::CmdNDM()
{
    if (ILayerContentLink* content = ContentArg())
        content->AddMarkDisplay(WholeArg(1), WholeArg(2), WholeArg(3));
}

void QScriptRunner::CmdNDD()
{
    // Takes no display number: ClearDisplays is called on the content as a whole.
    if (ILayerContentLink* content = ContentArg())
        content->ClearDisplays();
}

void QScriptRunner::CmdPBV()
{
    // The bar value stays fixed-point; the bar number is whole.
    if (ILayerContentLink* content = ContentArg())
        content->SetBarValue(WholeArg(1), FixedArg(2));
}

void QScriptRunner::CmdPBS()
{
    // The position comes from whole arguments 2 and 3, for the bar in argument 1.
    if (ILayerContentLink* content = ContentArg())
        content->SetBarPosition(WholeArg(1), WholeArg(2), WholeArg(3));
}

void QScriptRunner::CmdPBH()
{
    if (ILayerContentLink* content = ContentArg())
        content->HideBar(WholeArg(1));
}
