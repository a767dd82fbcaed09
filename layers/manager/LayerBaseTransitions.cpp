// The layer manager's transitions: the numbered routines 1-72, the wipes 100-115 and the rule
// blends 200-299.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/debug/DebugReport.h"
#include "foundation/input/InputState.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/services/InputService.h"
#include "foundation/services/ScreenSize.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "layers/manager/QLayerBase.h"
#include "layers/transitions/TiledWipe.h"

namespace {

// A wipe's kind is its method minus kFirstWipe: method 103 gives kind 3, and the range gives kinds
// 0 to 15.
constexpr int kFirstWipe = 100;
constexpr int kLastWipe = 115;

bool IsWipe(int method) { return method >= kFirstWipe && method <= kLastWipe; }

}  // namespace

bool QLayerBase::IsTransitionDefined(int method)
{
    // Method 0 is the instant change. Positive methods below kSlots need a routine in the table,
    // and other numbers pass only as a wipe or as a registered rule. Everything else is reported
    // and refused.
    if (method == 0 || (method > 0 && method < TransitionEffectTable::kSlots && m_Routines.Get(method)) ||
        IsWipe(method) || m_Rules.IsRegistered(method))
        return true;
    ReportErrorF("定義されていない画面切替の方法が設定されました.");
    return false;
}

void QLayerBase::SetScreenTransition(int method, int speed)
{
    // An undefined method falls back to 0 after the report. The speed is stored unchecked, and
    // BeginTransition handles a speed of zero or less.
    m_ScreenTransMode = IsTransitionDefined(method) ? method : 0;
    m_ScreenTransStep = speed;
}

void QLayerBase::SetDialogTransition(int method, int speed)
{
    m_DialogTransMode = IsTransitionDefined(method) ? method : 0;
    m_DialogTransStep = speed;
}

void QLayerBase::SetUnivTransRule(int method, const std::string& file, int softness)
{
    // A failed registration is only logged.
    if (!m_Rules.Register(method, file, softness))
        g_ErrorLog.Printf("Err. QLayerBase::SetUnivTransRule()");
}

bool QLayerBase::PrepareRuleTransition(int method)
{
    const QScreenSize screen = GetScreenSize();
    // The rule picture is prepared at the screen's size.
    return m_Rules.Prepare(method, screen.width, screen.height);
}

void QLayerBase::BeginTransition(int method, int speed)
{
    // A positive method with speed 0 or less would never move the phase, so it becomes the instant
    // change. Negative methods pass through unchanged.
    if (method > 0 && speed <= 0) {
        ReportWarning("画面切替の速さが0以下なので、切替を一度に行います.");
        method = 0;
    }
    m_Phase = 0;
    if (QRuleTable::IsRuleMethod(method)) {
        if (PrepareRuleTransition(method)) {
            // The phase starts at minus the softness. With softness 32, the first blend band is
            // -32..0, so the soft edge enters from outside the rule's range.
            m_Phase = -m_Rules.GetSoftness(method);
        } else {
            // Without its rule picture the blend has nothing to follow: the change is instant.
            ReportErrorF("画面切替 %d のルール画像を読み込めません.", method);
            method = 0;
        }
    }
    m_Method = method;
    m_Speed = speed;
}

bool QLayerBase::StepTiledWipe(int kind)
{
    CDIBSurface32* target = GetCurrentDrawTarget();
    // Without a target the wipe reports its end, so the transition finishes instead of stalling.
    return !target || DrawTiledWipe(*target, m_SurfaceA, m_SurfaceB, kind, m_Phase);
}

void QLayerBase::DrawRuleFrame()
{
    const CDIBSurface32* rule = m_Rules.GetPicture(m_Method);
    CDIBSurface32* target = GetCurrentDrawTarget();
    if (!target)
        return;
    // Restore runs before the rule check, so a missing rule still leaves the restored picture on
    // the target.
    Restore();
    if (!rule)
        return;
    // B's alpha comes from the rule over the band m_Phase..m_Phase+softness, then B is blended
    // over the target.
    m_SurfaceB.AlphaFromRule(rule, m_Phase, m_Phase + m_Rules.GetSoftness(m_Method), 255, 0, nullptr);
    target->GetImpl()->AlphaBlit(&m_SurfaceB, 0, 0, nullptr, nullptr, nullptr);
}

void QLayerBase::StepTransition()
{
    const QInputState* input = GetInputState();
    const bool fast = input && input->IsControlDown();
    // Wide: a speed near 2^31, four times over with Ctrl, only takes the phase to its end.
    const std::int64_t step = fast ? std::int64_t{4} * m_Speed : m_Speed;
    // The sum is clamped to INT_MAX, so a speed of 0x7FFFFFFF times four cannot wrap the phase to
    // a negative value.
    m_Phase = static_cast<int>(std::min<std::int64_t>(std::int64_t{m_Phase} + step, INT_MAX));
    bool ended = false;
    if (IsWipe(m_Method)) {
        // Wipes get the unclamped phase and decide their own end.
        ended = StepTiledWipe(m_Method - kFirstWipe);
    } else {
        // Other methods stop at 256. A rule phase may still be negative here, from its start at
        // minus the softness.
        if (m_Phase > 256)
            m_Phase = 256;
        if (QRuleTable::IsRuleMethod(m_Method)) {
            DrawRuleFrame();
        } else if (CDIBSurface32* target = GetCurrentDrawTarget()) {
            Restore();
            if (TransitionEffect routine = m_Routines.Get(m_Method))
                routine(target, &m_SurfaceB, 0, 0, m_Phase, kTransitionBlitOpaque, 255, nullptr);
        }
        // At speed 64 the phase goes 64, 128, 192, 256 and ends on the fourth frame. A rule with
        // softness 32 goes -32+64=32, 96, 160, 224, 256 and ends on the fifth.
        ended = m_Phase >= 256;
    }
    if (ended)
        FinishTransition();
    // Present runs on every frame, the last one included.
    Present();
}
