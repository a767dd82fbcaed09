// The layer manager in a save slot: the hide list and the two transitions, then the layer
// effects and the CG motion. The layers' contents are not saved: a load fades to black and the
// restored script builds the scene again.
#include "foundation/serialize/QSerialize.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "layers/manager/QLayerBase.h"

namespace {

// The members of group "LYR", in their order.
struct QSavedLayers {
    std::vector<int>& hide;
    int& screenMode;
    int& screenStep;
    int& dialogMode;
    int& dialogStep;

    void Exchange(QSerialize& archive)
    {
        archive.Start("LYR", 0);
        archive.Set(&hide, "m_SystemHideLayer");
        archive.Set(screenMode, "m_ScreenTransMode");
        archive.Set(screenStep, "m_ScreenTransStep");
        archive.Set(dialogMode, "m_DialogTransMode");
        archive.Set(dialogStep, "m_DialogTransStep");
        archive.End();
    }
};

}  // namespace

void QLayerBase::ExchangeSaved(QSerialize& archive)
{
    QSavedLayers{m_SystemHideLayer, m_ScreenTransMode, m_ScreenTransStep, m_DialogTransMode, m_DialogTransStep}
        .Exchange(archive);
}

void QLayerBase::CheckSaved(QSerialize& archive) const
{
    std::vector<int> hide;
    int screenMode = 0, screenStep = 0, dialogMode = 0, dialogStep = 0;
    QSavedLayers{hide, screenMode, screenStep, dialogMode, dialogStep}.Exchange(archive);
    QLayerEffectList::CheckSaved(archive);
    QCgMotion::CheckSaved(archive);
}

void QLayerBase::Exchange(QSerialize& archive)
{
    if (archive.GetSaveMode()) {
        ExchangeSaved(archive);
        m_Effects.Exchange(archive);
        m_CgMotion.Exchange(archive);
        return;
    }
    m_WaitingLayers.clear();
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
    m_Effects.Exchange(archive);
    m_CgMotion.Load(archive);
}
