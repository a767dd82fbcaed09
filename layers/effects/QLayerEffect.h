#pragma once
// One layer effect: a time-varying distortion of everything drawn up to its layer. It fades in
// over its apply time, holds, and fades out over its release time once its end is requested;
// its strength (apply rate 0-1024) and its place in the cycle (phase rate 0-1023) drive the
// drawing of its kind:
//   1 zoom, 2 wave, 3 shake, 4 sway, 5 jolt, 6 rule fade, 7 flash.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/surface/DIBSurface32.h"

class QRuleTable;
class QSerialize;

// The rule fade's colour layer: a surface of the screen's size filled with the colour of the
// last rule fade that used it. The effects of one list share it (they draw one at a time), so
// a script's many rule fades cost one screen of memory, not one each.
struct QFadeWork {
    std::unique_ptr<CDIBSurface32> surface;
    std::uint32_t color = 0;
};

class QLayerEffect {
public:
    enum Kind { kZoom = 1, kWave = 2, kShake = 3, kSway = 4, kJolt = 5, kRuleFade = 6, kFlash = 7 };
    enum Stage { kNew = 0, kFadingIn = 1, kFull = 2, kFadingOut = 3, kFinished = 4 };
    static constexpr int kFullRate = 1024;

    QLayerEffect() = default;
    QLayerEffect(const QLayerEffect&) = delete;
    QLayerEffect& operator=(const QLayerEffect&) = delete;

    // Times in milliseconds; 0 or less: at once (apply, release) or no cycling.
    void Set(int kind, int applyTime, int releaseTime, int cycleTime, std::vector<int> options);
    // The rule pictures of the rule fade (the layer manager's, not owned).
    void SetRuleTable(const QRuleTable* rules) { m_Rules = rules; }
    // The colour layer shared with the other effects of the list; an effect alone makes its own.
    void SetFadeWork(std::shared_ptr<QFadeWork> work) { m_Work = std::move(work); }
    const QFadeWork* GetFadeWork() const { return m_Work.get(); }
    void Start();
    void RequestEnd() { m_EndFlag = true; }
    // Moves the effect on by ms; returns the stage.
    int Step(int ms);
    // Draws source through the effect into destination (both of the screen's size).
    void Apply(CDIBSurface32& destination, const CDIBSurface32& source);
    bool IsFinished() const { return m_ApplyStage == kFinished; }

    // Saves or loads the record's members (group "FIF"). After a load, false when the values
    // cannot belong to an effect (the record is then unusable).
    bool Exchange(QSerialize& archive, int id);

    // Saved, in this order.
    int m_Mode = -1;
    int m_ToSpeed = 0;
    int m_FroSpeed = 0;
    int m_PhaseSpeed = 0;
    std::vector<int> m_Opt;
    int m_ApplyStage = kNew;
    int m_ApplyRate = 0;
    int m_PhaseRate = 0;
    bool m_EndFlag = false;
    int m_ApplyTimer = 0;
    int m_PhaseTimer = 0;

private:
    int Option(size_t i, int fallback) const { return i < m_Opt.size() ? m_Opt[i] : fallback; }
    // 0xRRGGBB from the three options from first on; black when they are missing.
    std::uint32_t FillColor(size_t first) const;
    void ApplyZoom(CDIBSurfaceImpl& dest, const CDIBSurface32& source) const;
    void ApplyWave(CDIBSurfaceImpl& dest, const CDIBSurface32& source) const;
    void ApplyShifted(CDIBSurfaceImpl& dest, const CDIBSurface32& source, int x, int y) const;
    void ApplyRuleFade(CDIBSurfaceImpl& dest, const CDIBSurface32& source);
    void ApplyFlash(CDIBSurfaceImpl& dest, const CDIBSurface32& source) const;

    const QRuleTable* m_Rules = nullptr;
    std::shared_ptr<QFadeWork> m_Work;  // the rule fade's colour layer, made on first need
};
