#pragma once
// The layer effects of the scene: a pending set that "@LFA" fills and "@LFS" makes active, and
// the active set, applied in layer order (each effect works on everything drawn up to its
// layer, so effects stack from the bottom up).
#include <memory>
#include <vector>

#include "layers/effects/QLayerEffect.h"

class QSerialize;

class QLayerEffectList {
public:
    // The rule pictures that rule fades use (the layer manager's, not owned).
    void SetRuleTables(const QRuleTable* rules) { m_Rules = rules; }

    // Appends an effect to the pending set. The layer must be 0-999.
    void Add(int layer, int kind, int applyTime, int releaseTime, int cycleTime, std::vector<int> options);
    // The pending set replaces the active set, which is deleted; the effects start.
    void Apply();
    // Every active effect fades out over its release time.
    void EndAll();
    // Moves the active effects on by ms. True while one of them is not finished; when all are,
    // they are deleted.
    bool StepAll(int ms);

    int GetCount() const { return m_InfoSize; }
    int GetPendingCount() const { return static_cast<int>(m_InfoReady.size()); }
    // The layer of the i-th effect in draw order.
    int GetLastLayer(int i) const;
    // Applies the i-th effect in draw order.
    void ApplyEffect(int i, CDIBSurface32& destination, const CDIBSurface32& source);
    const QLayerEffect& GetEffect(int i) const;

    // Writes both sets when the archive saves; else loads them, and values that cannot be
    // effects (or a store found damaged while they are read) leave both sets empty, with a log
    // line, and mark the store damaged; no effect is made past the first group that is missing
    // or damaged, whatever the counts claim. Save and Load are this with the archive's mode as
    // it is.
    void Exchange(QSerialize& archive);
    void Save(QSerialize& archive);
    void Load(QSerialize& archive);
    // Loads a fresh list, so only the store learns what was wrong.
    static void CheckSaved(QSerialize& archive);

private:
    void SortDrawOrder();
    void Clear();

    std::vector<std::unique_ptr<QLayerEffect>> m_Info;       // active
    std::vector<int> m_Layer;
    std::vector<std::unique_ptr<QLayerEffect>> m_InfoReady;  // pending
    std::vector<int> m_LayerReady;
    int m_InfoSize = 0;
    std::vector<int> m_DrawOrder;
    const QRuleTable* m_Rules = nullptr;
    // Lent to every effect of the list, active or pending.
    std::shared_ptr<QFadeWork> m_FadeWork = std::make_shared<QFadeWork>();
};
