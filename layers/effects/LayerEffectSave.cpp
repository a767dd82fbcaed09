// The layer effects in a save slot: group "FLT" with the two layer lists and the draw order,
// then one group "FIF" per active effect and one per pending effect. Pending effects take the
// ids after the active ones, because a slot may not hold two groups of one tag and id.
#include <algorithm>

#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "layers/effects/QLayerEffectList.h"
#include "script/links/LayerManagerLink.h"

namespace {

bool IsLayerList(const std::vector<int>& layers, int count)
{
    // A script may queue any number of effects: the count is held to the list read with it, whose
    // length the file's own size bounds.
    return count >= 0 && static_cast<int>(layers.size()) == count &&
           std::all_of(layers.begin(), layers.end(),
                       [](int layer) { return layer >= 0 && layer < ILayerManagerLink::kLayerCount; });
}

}  // namespace

bool QLayerEffect::Exchange(QSerialize& archive, int id)
{
    archive.Start("FIF", static_cast<std::uint32_t>(id));
    archive.Set(m_Mode, "m_Mode");
    archive.Set(m_ToSpeed, "m_ToSpeed");
    archive.Set(m_FroSpeed, "m_FroSpeed");
    archive.Set(m_PhaseSpeed, "m_PhaseSpeed");
    archive.Set(&m_Opt, "m_Opt");
    archive.Set(m_ApplyStage, "m_ApplyStage");
    archive.Set(m_ApplyRate, "m_ApplyRate");
    archive.Set(m_PhaseRate, "m_PhaseRate");
    archive.Set(m_EndFlag, "m_EndFlag");
    archive.Set(m_ApplyTimer, "m_ApplyTimer");
    archive.Set(m_PhaseTimer, "m_PhaseTimer");
    archive.End();
    return m_ApplyStage >= kNew && m_ApplyStage <= kFinished && m_ApplyRate >= 0 && m_ApplyRate <= kFullRate &&
           m_PhaseRate >= 0 && m_PhaseRate < kFullRate && m_ApplyTimer >= 0 && m_PhaseTimer >= 0;
}

void QLayerEffectList::Exchange(QSerialize& archive)
{
    int readySize = static_cast<int>(m_InfoReady.size());
    archive.Start("FLT", 0);
    archive.Set(m_InfoSize, "m_InfoSize");
    archive.Set(readySize, "m_InfoReady_size");
    archive.Set(&m_Layer, "m_Layer");
    archive.Set(&m_LayerReady, "m_LayerReady");
    archive.Set(&m_DrawOrder, "m_DrawOrder");
    archive.End();
    if (archive.GetSaveMode()) {
        for (size_t i = 0; i < m_Info.size(); ++i)
            m_Info[i]->Exchange(archive, static_cast<int>(i));
        for (size_t i = 0; i < m_InfoReady.size(); ++i)
            m_InfoReady[i]->Exchange(archive, m_InfoSize + static_cast<int>(i));
        return;
    }
    if (!IsLayerList(m_Layer, m_InfoSize) || !IsLayerList(m_LayerReady, readySize)) {
        archive.MarkDamaged();
        g_ErrorLog.Printf("Err. QLayerEffectList::Load() 画面効果の数が不正.");
        Clear();
        return;
    }
    // The counts are held only to the layer lists (4 file bytes an effect), so the records stop at
    // the first group that is missing, short or not an effect: a record is made for a group the
    // store holds, never for what a count claims beyond them.
    auto load = [&](std::vector<std::unique_ptr<QLayerEffect>>& records, int count, int firstId) {
        records.clear();
        for (int i = 0; i < count; ++i) {
            auto effect = std::make_unique<QLayerEffect>();
            effect->SetRuleTable(m_Rules);
            effect->SetFadeWork(m_FadeWork);
            if (!effect->Exchange(archive, firstId + i) || archive.IsDamaged())
                return false;
            records.push_back(std::move(effect));
        }
        return true;
    };
    if (!load(m_Info, m_InfoSize, 0) || !load(m_InfoReady, readySize, m_InfoSize)) {
        archive.MarkDamaged();
        g_ErrorLog.Printf("Err. QLayerEffectList::Load() 画面効果の値が不正.");
        Clear();
        return;
    }
    // The draw order follows from the layers; a saved one is not trusted.
    SortDrawOrder();
}

void QLayerEffectList::Save(QSerialize& archive) { Exchange(archive); }

void QLayerEffectList::Load(QSerialize& archive) { Exchange(archive); }

void QLayerEffectList::CheckSaved(QSerialize& archive)
{
    archive.SetSaveMode(false);
    QLayerEffectList fresh;
    fresh.Load(archive);
}
