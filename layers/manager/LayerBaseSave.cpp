// The layer manager in a save slot: the hide list and the two transitions, then the layer
// effects and the CG motion. The layers' contents are not saved: a load fades to black and the
// restored script builds the scene again.
#include "foundation/serialize/QSerialize.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "layers/manager/QLayerBase.h"

void QLayerBase::ExchangeSaved(QSerialize& archive)
{
    archive.Start("LYR", 0);
    archive.Set(&m_SystemHideLayer, "m_SystemHideLayer");
    archive.Set(m_ScreenTransMode, "m_ScreenTransMode");
    archive.Set(m_ScreenTransStep, "m_ScreenTransStep");
    archive.Set(m_DialogTransMode, "m_DialogTransMode");
    archive.Set(m_DialogTransStep, "m_DialogTransStep");
    archive.End();
}

void QLayerBase::Save(QSerialize& archive)
{
    archive.SetSaveMode(true);
    ExchangeSaved(archive);
    m_Effects.Save(archive);
    m_CgMotion.Save(archive);
}

void QLayerBase::Load(QSerialize& archive)
{
    m_WaitingLayers.clear();
    archive.SetSaveMode(false);
    ExchangeSaved(archive);
    // A slot from a build with other methods falls back to an instant change.
    if (!IsTransitionDefined(m_ScreenTransMode))
        m_ScreenTransMode = 0;
    if (!IsTransitionDefined(m_DialogTransMode))
        m_DialogTransMode = 0;
    m_LoadItems = true;
    m_SaveItems = true;
    Snapshot(m_SurfaceA);
    m_SurfaceB.GetImpl()->Clear(0, nullptr);
    m_State = kTransition;
    m_NextState = kIdle;
    m_Phase = 0;
    m_Method = 46;  // a cross-fade to black
    m_Speed = 64;
    m_Pending = kPendingReset;
    m_DialogKind = -1;
    m_DialogLayer = -1;
    m_Effects.Load(archive);
    m_CgMotion.Load(archive);
}
