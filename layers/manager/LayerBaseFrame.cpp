// The layer manager's frame: the state machine, drawing, presenting, transitions.
#include <algorithm>

#include "foundation/input/InputState.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/InputService.h"
#include "foundation/services/LayerHost.h"
#include "foundation/services/SaveSlots.h"
#include "foundation/services/ScreenSize.h"
#include "foundation/services/SystemCore.h"
#include "foundation/services/UserSettings.h"
#include "graphics/screen/DirectDraw.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "layers/manager/QLayerBase.h"
#include "layers/tiles/QDirtyTileMap.h"

namespace {

// False when there is no input state.
bool InputPushed(bool (QInputState::*pushed)() const)
{
    const QInputState* input = GetInputState();
    return input && (input->*pushed)();
}

} // namespace

// A shown system layer steps alone, freezing the scene. Otherwise layers step from the top index
// down, skipping null slots.
void QLayerBase::StepAll()
{
    if (m_SystemLayerShown && m_SystemLayer) {
        m_SystemLayer->StepFront();
        return;
    }
    for (int i = m_UsedCount - 1; i >= 0; --i)
        if (const auto& layer = m_Layers[static_cast<size_t>(i)])
            layer->StepFront();
}

void QLayerBase::DrawLayers()
{
    // Effects advance once per draw by the frame time. True while any effect is still running.
    const bool effects = m_Effects.StepAll(GetFrameTime());
    if (effects) {
        // An effect may move any pixel, so the whole screen is presented.
        MarkScreenDirty();
        DrawThroughEffects();
    } else {
        // The frame after the last effect shows the layers whole again.
        if (m_EffectsDrawn)
            MarkScreenDirty();
        CDIBSurface32* target = GetCurrentDrawTarget();
        QDirtyTileMap* map = GetDirtyTileMap();
        if (target && map) {
            // What no layer covers is black, not what was drawn there before.
            map->RewindRects();
            RECT run;
            while (map->NextRect(run))
                target->GetImpl()->Clear(0, &run);
        }
        DrawLayerRange(0, m_UsedCount - 1);
    }
    // System layer cells go last, above the layers and any effect.
    if (m_SystemLayerShown && m_SystemLayer)
        m_SystemLayer->GetShownCellControl().DrawAll();
    m_EffectsDrawn = effects;
}

void QLayerBase::DrawLayerRange(int from, int to)
{
    // Clamps both ends, so callers may pass -1 or a layer beyond the used count.
    to = std::min(to, m_UsedCount - 1);
    for (int i = std::max(from, 0); i <= to; ++i)
        if (const auto& layer = m_Layers[static_cast<size_t>(i)])
            layer->GetShownCellControl().DrawAll();
}

void QLayerBase::Snapshot(CDIBSurface32& into)
{
    if (CDIBSurface32* target = GetCurrentDrawTarget())
        into.GetImpl()->BlitOpaque(target, 0, 0, nullptr, nullptr, nullptr);
}

// Copies m_SurfaceA back onto the draw target.
void QLayerBase::Restore()
{
    if (CDIBSurface32* target = GetCurrentDrawTarget())
        target->GetImpl()->BlitOpaque(&m_SurfaceA, 0, 0, nullptr, nullptr, nullptr);
}

void QLayerBase::MarkScreenDirty()
{
    if (QDirtyTileMap* map = GetDirtyTileMap()) {
        const QScreenSize screen = GetScreenSize();
        map->AddRect(0, 0, screen.width, screen.height);
    }
}

void QLayerBase::PresentDirty()
{
    QDirtyTileMap* map = GetDirtyTileMap();
    if (!map)
        return;
    RECT bounds;
    map->GetDirtyBounds(bounds);
    map->Clear();
    // A right edge of 0 or less means nothing is dirty. The map is cleared even when the redraw is
    // skipped.
    if (bounds.right > 0 && m_Screen && !m_DrawStopped)
        m_Screen->Redraw(&bounds, 0);
}

void QLayerBase::Present()
{
    if (m_Screen && !m_DrawStopped)
        m_Screen->Redraw(nullptr, 0);
}

bool QLayerBase::CanDraw() { return !m_Screen || !m_Screen->CheckMenuBar(); }

void QLayerBase::FinishTransition()
{
    switch (m_Pending) {
    case kPendingReturn:
        m_State = m_NextState;
        if (m_State == kDialogOpen)
            if (QLayer* dialog = DialogLayer())
                dialog->GetShownContent().EnableInput();
        break;
    case kPendingOpenSystem:
        m_State = kSystemLayerOpen;
        if (m_SystemLayer)
            m_SystemLayer->GetShownContent().EnableInput();
        break;
    // Layer 0 is given a prepared content, then every layer swaps, so what is prepared now comes
    // into view.
    case kPendingReset:
        DiscardAllPrepared();
        if (QLayer* layer = GetLayer(0))
            layer->LoadFile("<:0:>");
        for (int i = 0; i < m_UsedCount; ++i)
            if (const auto& layer = m_Layers[static_cast<size_t>(i)])
                layer->SwapContents();
        m_SystemLayerShown = false;
        MarkScreenDirty();
        m_State = kIdle;
        break;
    default:
        m_State = kIdle;
        break;
    }
}

void QLayerBase::Update()
{
    // Asked again by this draw: a host that said the play is being asked to end (during the
    // script's step, say) says so until the next frame.
    m_DrawStopped = false;
    switch (m_State) {
    case kIdle:
        StepAll();
        DrawLayers();
        PresentDirty();
        break;
    case kTransition:
        // A method of 0 or less ends the transition at once. The early return also skips the idle
        // trim, menu update and request reset.
        if (m_Method <= 0) {
            FinishTransition();
            return;
        }
        StepTransition();
        break;
    case kLayersHidden:
        if (InputPushed(&QInputState::IsDecidePushed) || InputPushed(&QInputState::IsCancelPushed)) {
            // Indexes are checked against m_UsedCount because trimming may have dropped layers
            // meanwhile.
            for (int index : m_WaitingLayers)
                if (index < m_UsedCount && m_Layers[static_cast<size_t>(index)])
                    m_Layers[static_cast<size_t>(index)]->ShowCells();
            m_State = kIdle;
        }
        DrawLayers();
        // The whole screen is presented instead of dirty areas, so the map is dropped.
        if (QDirtyTileMap* map = GetDirtyTileMap())
            map->Clear();
        Present();
        break;
    case kDialogOpen: {
        QLayer* dialog = DialogLayer();
        if (!dialog) {
            // The dialog layer is gone: nothing can close it, so the manager goes idle.
            g_ErrorLog.Printf("ダイアログの入力で問題が発生した.");
            m_DialogKind = -1;
            m_DialogLayer = -1;
            m_State = kIdle;
            return;
        }
        // A cancel or a click read straight from this frame's input decides before the question.
        dialog->GetShownContent().TakeDecision();
        // A dialog no longer busy has answered and is closed before the layers step.
        if (!dialog->IsBusy()) {
            CloseTopDialog();
            m_DialogKind = -1;
            return;
        }
        StepAll();
        DrawLayers();
        PresentDirty();
        break;
    }
    case kSystemLayerOpen:
        if (m_SystemLayer && !m_SystemLayer->IsBusy()) {
            ShowSystemLayer(-1);
            return;
        }
        StepAll();
        DrawLayers();
        PresentDirty();
        break;
    case kCgMotion:
        StepCgMotion();
        break;
    case kMovie:
        StepMovie();
        return;  // the movie's frames are all this frame does
    default:
        m_State = kIdle;
        break;
    }

    // The counter is not reset by other states. It trims on the 101st idle frame since the last
    // trim, then starts again.
    if (m_State == kIdle && ++m_IdleFrames > 100) {
        TrimLayers();
        m_IdleFrames = 0;
    }
    UpdateMenuItems();
    // The text window has read this frame's one-frame requests while the layers stepped.
    if (QUserSettings* settings = GetUserSettings()) {
        settings->RewindRequest = false;
        settings->ForwardRequest = false;
    }
}

// Drops null or empty layers from the top down, stopping at the first with content, so loops over
// m_UsedCount cover fewer slots.
void QLayerBase::TrimLayers()
{
    while (m_UsedCount > 0) {
        auto& layer = m_Layers[static_cast<size_t>(m_UsedCount - 1)];
        if (layer && !layer->IsEmpty())
            break;
        layer.reset();
        --m_UsedCount;
    }
}

// Load needs no system mode, an idle, hidden or dialog state and a save page. Save also needs
// saving enabled and a ready snapshot, and a missing service counts as allowing it. Items change
// only when their value differs from the last one set.
void QLayerBase::UpdateMenuItems()
{
    QLayerHost* host = GetLayerHost();
    if (!host)
        return;
    const QSystemCore* core = GetSystemCore();
    const bool blockGame = core && core->SystemMode > 0;
    const bool load = !blockGame && (m_State == kIdle || m_State == kLayersHidden || m_State == kDialogOpen) &&
                      host->HasSaveLoadPage();
    const QSaveSlots* slots = GetSaveSlots();
    const bool save = load && (!core || core->SavingEnabled) && (!slots || slots->IsSnapshotReady());
    if (load != m_LoadItems) {
        host->EnableMenuItem(11, load);
        host->EnableMenuItem(13, load);
        m_LoadItems = load;
    }
    if (save != m_SaveItems) {
        host->EnableMenuItem(12, save);
        host->EnableMenuItem(14, save);
        m_SaveItems = save;
    }
}
