// The layer manager's layer effects: the scene drawn through them.
#include <algorithm>

#include "foundation/debug/DebugReport.h"
#include "foundation/services/SystemCore.h"
#include "foundation/services/ScreenSize.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "layers/manager/QLayerBase.h"

void QLayerBase::AddLayerEffect(int layer, int kind, int applyTime, int releaseTime, int cycleTime,
                                const std::vector<int>& options)
{
    if (layer < 0 || layer >= kLayerCount) {
        // No place in the draw order would take it.
        ReportErrorF("画面効果のレイヤー番号 %d は範囲外です.", layer);
        return;
    }
    m_Effects.Add(layer, kind, applyTime, releaseTime, cycleTime, options);
}

// Each effect works on everything drawn up to its layer: those layers are drawn into one
// surface and the effect writes the result into the other, where the next layers go on top.
// The two surfaces alternate so that the last effect writes into the drawing target.
void QLayerBase::DrawThroughEffects()
{
    CDIBSurface32* target = GetCurrentDrawTarget();
    if (!target)
        return;
    const QScreenSize screen = GetScreenSize();
    m_SurfaceD.GetImpl()->Resize(screen.width, screen.height);
    const int count = m_Effects.GetCount();
    int drawn = -1;  // the highest layer drawn so far
    for (int i = 0; i < count; ++i) {
        // A script may queue effects by the hundred thousand: Esc or a close must not wait
        // for all of them.
        if (StopDrawing())
            return;
        const bool layersIntoD = ((count + i) & 1) != 0;
        CDIBSurface32& layers = layersIntoD ? m_SurfaceD : *target;
        CDIBSurface32& result = layersIntoD ? *target : m_SurfaceD;
        if (i == 0)
            layers.GetImpl()->Clear(0, nullptr);
        const int layer = m_Effects.GetLastLayer(i);
        SetCurrentDrawTarget(&layers);
        DrawLayerRange(drawn + 1, layer);
        SetCurrentDrawTarget(target);
        drawn = std::max(drawn, layer);
        m_Effects.ApplyEffect(i, result, layers);
    }
    DrawLayerRange(drawn + 1, m_UsedCount - 1);
}

bool QLayerBase::StopDrawing()
{
    if (!m_DrawStopped) {
        QSystemCore* core = GetSystemCore();
        m_DrawStopped = core && core->IsEndAsked();
    }
    return m_DrawStopped;
}
