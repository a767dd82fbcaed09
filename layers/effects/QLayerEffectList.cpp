/*
 * Add builds a pending set of effects and their layers in parallel vectors. Apply moves that set
 * into the active one, sorts the draw order and starts each effect. StepAll then advances the
 * active effects each frame and empties everything once all have finished. The draw-order
 * accessors reach an effect through m_DrawOrder, which holds indexes into m_Info and m_Layer.
 * Every effect, active or pending, is lent the same rule table pointer and fade work.
 */
#include "layers/effects/QLayerEffectList.h"

#include <algorithm>
#include <numeric>
#include <utility>

void QLayerEffectList::Add(int layer, int kind, int applyTime, int releaseTime, int cycleTime,
                           std::vector<int> options)
{
    auto effect = std::make_unique<QLayerEffect>();
    effect->Set(kind, applyTime, releaseTime, cycleTime, std::move(options));
    effect->SetRuleTable(m_Rules);
    effect->SetFadeWork(m_FadeWork);
    m_InfoReady.push_back(std::move(effect));
    m_LayerReady.push_back(layer);
}

void QLayerEffectList::Apply()
{
    // Move assignment destroys the old active effects. The clears then leave the moved-from
    // pending vectors definitely empty.
    m_Info = std::move(m_InfoReady);
    m_Layer = std::move(m_LayerReady);
    m_InfoReady.clear();
    m_LayerReady.clear();
    // m_InfoSize is kept equal to m_Info.size(); GetCount and StepAll read it.
    m_InfoSize = static_cast<int>(m_Info.size());
    SortDrawOrder();
    for (auto& effect : m_Info)
        effect->Start();
}

void QLayerEffectList::SortDrawOrder()
{
    // By layer; equal layers keep the order they were added in. Sorted once per "@LFS" (and
    // load), never per frame: the active set does not change until the next one.
    m_DrawOrder.resize(m_Layer.size());
    std::iota(m_DrawOrder.begin(), m_DrawOrder.end(), 0);
    // For layers {5, 2, 5} the order becomes {1, 0, 2}.
    std::stable_sort(m_DrawOrder.begin(), m_DrawOrder.end(), [this](int a, int b) {
        return m_Layer[static_cast<size_t>(a)] < m_Layer[static_cast<size_t>(b)];
    });
}

void QLayerEffectList::EndAll()
{
    for (auto& effect : m_Info)
        effect->RequestEnd();
}

bool QLayerEffectList::StepAll(int ms)
{
    // With nothing active, no vector is touched.
    if (m_InfoSize == 0)
        return false;
    bool running = false;
    // Every effect is stepped, even after one is found running, so all advance by the same time
    // each frame.
    for (auto& effect : m_Info)
        if (effect->Step(ms) != QLayerEffect::kFinished)
            running = true;
    if (running)
        return true;
    // All three parallel vectors go together, so the draw order never indexes deleted records.
    m_Info.clear();
    m_Layer.clear();
    m_DrawOrder.clear();
    m_InfoSize = 0;
    return false;
}

// i counts in draw order, not in add order, and is not checked: it must be 0 to GetCount()-1.
int QLayerEffectList::GetLastLayer(int i) const { return m_Layer[static_cast<size_t>(m_DrawOrder[static_cast<size_t>(i)])]; }

const QLayerEffect& QLayerEffectList::GetEffect(int i) const
{
    return *m_Info[static_cast<size_t>(m_DrawOrder[static_cast<size_t>(i)])];
}

void QLayerEffectList::ApplyEffect(int i, CDIBSurface32& destination, const CDIBSurface32& source)
{
    m_Info[static_cast<size_t>(m_DrawOrder[static_cast<size_t>(i)])]->Apply(destination, source);
}

// Empties both sets, but the shared fade work stays with the list.
void QLayerEffectList::Clear()
{
    m_Info.clear();
    m_Layer.clear();
    m_InfoReady.clear();
    m_LayerReady.clear();
    m_DrawOrder.clear();
    m_InfoSize = 0;
}
