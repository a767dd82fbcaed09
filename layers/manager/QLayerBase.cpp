// The layer manager's layers, dialogs and system layer.
#include "layers/manager/QLayerBase.h"

#include <utility>

#include "foundation/app/AppManager.h"
#include "foundation/debug/DebugReport.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/services/ScreenSize.h"
#include "layers/contents/ContentKinds.h"

// All kLayerCount slots start empty. m_Rules is declared before m_Effects, so the table that the
// list points at is built first and destroyed last.
QLayerBase::QLayerBase() : m_Layers(kLayerCount) { m_Effects.SetRuleTables(&m_Rules); }

QLayerBase::~QLayerBase() = default;

void QLayerBase::AttachScreen(CDirectDraw* screen)
{
    m_Screen = screen;
    m_Movie.SetOutput(screen, CAppManager::GetMyMainObject());
}

void QLayerBase::ResizeSurfaces()
{
    const QScreenSize screen = GetScreenSize();
    // Both work surfaces must match the screen, because Snapshot and Restore use them as
    // full-screen pictures.
    m_SurfaceA.GetImpl()->Resize(screen.width, screen.height);
    m_SurfaceB.GetImpl()->Resize(screen.width, screen.height);
}

QLayer* QLayerBase::GetLayer(int index)
{
    if (index < 0 || index >= kLayerCount) {
        ReportErrorF("レイヤー番号 %d は範囲外です.", index);
        return nullptr;
    }
    // m_UsedCount is a high-water mark: first touching layer 5 raises it to at least 6, and this
    // never lowers it.
    m_UsedCount = std::max(m_UsedCount, index + 1);
    auto& layer = m_Layers[static_cast<size_t>(index)];
    if (!layer)
        layer = std::make_unique<QLayer>(this);
    return layer.get();
}

QLayer* QLayerBase::TopMostLayer()
{
    int index = m_UsedCount - 1;
    // The scan skips empty slots down to the highest existing layer, then steps one above it. With
    // no layers, index ends at 0. When slot 999 exists, index reaches kLayerCount and nothing is
    // returned.
    while (index >= 0 && !m_Layers[static_cast<size_t>(index)])
        --index;
    ++index;
    if (index >= kLayerCount) {
        g_ErrorLog.Printf("Err. TopMostLayer()");
        return nullptr;
    }
    return GetLayer(index);
}

int QLayerBase::FindLayerByKind(int kind)
{
    // The scan goes top down, so the first match is the highest.
    for (int i = m_UsedCount - 1; i >= 0; --i) {
        const auto& layer = m_Layers[static_cast<size_t>(i)];
        if (layer && layer->GetShownKind() == kind)
            return i;
    }
    return -1;
}

bool QLayerBase::IsBusy()
{
    for (int i = 0; i < m_UsedCount; ++i)
        if (const auto& layer = m_Layers[static_cast<size_t>(i)]; layer && layer->IsBusy())
            return true;
    return false;
}

void QLayerBase::DiscardAllPrepared()
{
    for (int i = 0; i < m_UsedCount; ++i)
        if (const auto& layer = m_Layers[static_cast<size_t>(i)])
            layer->DiscardPrepared();
}

void QLayerBase::UpdateLayers()
{
    // This runs only from idle. An active CG motion forces method 0, so no snapshots are taken
    // before it.
    if (m_State != kIdle)
        return;
    // A prepared CG motion plays instead of the screen transition.
    const bool motion = m_CgMotion.IsActive();
    if (motion)
        BeginTransition(0, m_ScreenTransStep);
    else
        BeginTransition(m_ScreenTransMode, m_ScreenTransStep);
    if (m_Method < 1) {
        // Method 0 or below swaps contents directly, with no before or after pictures.
        for (int i = 0; i < m_UsedCount; ++i)
            if (const auto& layer = m_Layers[static_cast<size_t>(i)])
                layer->SwapContents();
    } else {
        // A is the scene before the swap and B the scene after it. Restore then puts A back, so
        // the transition starts from the old scene.
        StepAll();
        DrawLayers();
        Snapshot(m_SurfaceA);
        for (int i = 0; i < m_UsedCount; ++i)
            if (const auto& layer = m_Layers[static_cast<size_t>(i)])
                layer->SwapContents();
        StepAll();
        DrawLayers();
        Snapshot(m_SurfaceB);
        Restore();
    }
    // The state becomes kTransition even for the instant change, so the script waits until
    // StepTransition finishes it.
    m_State = motion ? kCgMotion : kTransition;
    m_Pending = kPendingNone;
}

bool QLayerBase::OpenDialogLayer(const std::string& file, int x, int y, int kind)
{
    if (m_State != kIdle)
        return false;
    // The file's content kind must equal the kind asked for, or the dialog is refused.
    if (LayerContentKind(file) != kind) {
        ReportErrorF("ダイアログとして開けないファイルです.%s", ShownFilePath(file).c_str());
        return false;
    }
    BeginTransition(m_DialogTransMode, m_DialogTransStep);
    // The before picture is taken only when a transition will actually play.
    if (m_Method > 0) {
        StepAll();
        DrawLayers();
        Snapshot(m_SurfaceA);
    }
    QLayer* layer = TopMostLayer();
    if (!layer)
        return false;
    m_DialogLayer = m_UsedCount - 1;
    layer->LoadDialogFile(file);
    layer->GetActiveContent().SetPosition(x, y);
    return true;
}

void QLayerBase::OpenDialog(const std::string& file, int x, int y, const std::string& message)
{
    if (!OpenDialogLayer(file, x, y, kContentDialog))
        return;
    m_Layers[static_cast<size_t>(m_DialogLayer)]->GetActiveContent().ShowText(message, false);
    StartDialogTransition(kContentDialog);
}

void QLayerBase::OpenButtonDialog(const std::string& file, int x, int y, const std::vector<int>& pairs)
{
    if (!OpenDialogLayer(file, x, y, kContentButtons))
        return;
    QLayerContent& buttons = m_Layers[static_cast<size_t>(m_DialogLayer)]->GetActiveContent();
    // Values are read two at a time, and an odd last value is ignored: {3, 1, 5} sets only (3, 1).
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        buttons.SetDrawAnime(pairs[i], pairs[i + 1]);
    StartDialogTransition(kContentButtons);
}

void QLayerBase::StartDialogTransition(int kind)
{
    // After the dialog content is loaded, the scene is drawn again and kept as B when a transition
    // plays. m_NextState makes kDialogOpen the state that follows.
    StepAll();
    DrawLayers();
    if (m_Method > 0) {
        Snapshot(m_SurfaceB);
        Restore();
    }
    m_NextState = kDialogOpen;
    m_State = kTransition;
    m_Pending = kPendingReturn;
    m_DialogKind = kind;
}

QLayer* QLayerBase::DialogLayer()
{
    // The result is null when the index is outside the used range, or when that layer no longer
    // shows the dialog's kind.
    if (m_DialogLayer < 0 || m_DialogLayer >= m_UsedCount)
        return nullptr;
    QLayer* layer = m_Layers[static_cast<size_t>(m_DialogLayer)].get();
    return layer && layer->GetShownKind() == m_DialogKind ? layer : nullptr;
}

void QLayerBase::CloseTopDialog()
{
    // This runs only while a dialog is open. A is taken with the dialog and B after it is
    // discarded.
    if (m_State != kDialogOpen)
        return;
    BeginTransition(m_DialogTransMode, m_DialogTransStep);
    if (m_Method > 0) {
        StepAll();
        DrawLayers();
        Snapshot(m_SurfaceA);
    }
    if (QLayer* layer = DialogLayer())
        layer->DiscardShown();
    m_DialogLayer = -1;
    StepAll();
    DrawLayers();
    if (m_Method > 0) {
        Snapshot(m_SurfaceB);
        Restore();
    }
    m_State = kTransition;
    m_Pending = kPendingNone;
}

bool QLayerBase::LoadSystemLayer(const std::string& file)
{
    if (!m_SystemLayer)
        m_SystemLayer = std::make_unique<QLayer>(this);
    // LoadDialogFile returns 0 on success.
    return m_SystemLayer->LoadDialogFile(file) == 0;
}

void QLayerBase::ShowSystemLayer(int mode)
{
    if (!m_SystemLayer)
        return;
    const bool opening = mode >= 0;
    if (opening) {
        // Opening is allowed only from idle, hidden layers or an open dialog. m_NextState keeps
        // that state to return to. Closing is not checked against the state.
        if (m_State != kIdle && m_State != kLayersHidden && m_State != kDialogOpen)
            return;
        if (QLayer* dialog = DialogLayer())
            dialog->GetShownContent().DisableInput();
        m_NextState = m_State;
    }
    if (opening == m_SystemLayerShown)
        return;
    StepAll();
    DrawLayers();
    // A is taken before the page opens or closes and B after it.
    Snapshot(m_SurfaceA);
    m_SystemLayer->GetShownContent().OpenPage(mode);
    m_SystemLayerShown = opening;
    MarkScreenDirty();
    StepAll();
    DrawLayers();
    Snapshot(m_SurfaceB);
    Restore();
    m_State = kTransition;
    // The system layer always uses this cross-fade at speed 64, whatever the configured
    // transitions are.
    m_Method = 46;  // cross-fade
    m_Speed = 64;
    m_Phase = 0;
    m_Pending = opening ? kPendingOpenSystem : kPendingReturn;
}

void QLayerBase::CheckInputLayers()
{
    // This does nothing unless idle with a non-empty hide list.
    if (m_State != kIdle || m_SystemHideLayer.empty())
        return;
    m_WaitingLayers.clear();
    for (int index : m_SystemHideLayer) {
        // Indices outside the used range and empty slots are skipped.
        if (index < 0 || index >= m_UsedCount || !m_Layers[static_cast<size_t>(index)])
            continue;
        QLayer& layer = *m_Layers[static_cast<size_t>(index)];
        // Every listed layer is hidden, but only layers whose cells were shown are recorded as
        // waiting.
        if (layer.AreCellsShown())
            m_WaitingLayers.push_back(index);
        layer.HideCells();
    }
    m_State = kLayersHidden;
}
