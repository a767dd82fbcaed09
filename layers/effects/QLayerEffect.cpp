// The effect's timing: fading in, holding, fading out, and its cycle.
#include "layers/effects/QLayerEffect.h"

#include <cstdint>
#include <utility>

// Options are moved in, so the caller's vector is left empty. Start must follow before the timing
// means anything.
void QLayerEffect::Set(int kind, int applyTime, int releaseTime, int cycleTime, std::vector<int> options)
{
    m_Mode = kind;
    m_ToSpeed = applyTime;
    m_FroSpeed = releaseTime;
    m_PhaseSpeed = cycleTime;
    m_Opt = std::move(options);
}

// Clears all progress and the end request, so a record can run again from the beginning.
void QLayerEffect::Start()
{
    m_ApplyStage = kNew;
    m_ApplyRate = 0;
    m_PhaseRate = 0;
    m_EndFlag = false;
    m_ApplyTimer = 0;
    m_PhaseTimer = 0;
}

// With apply time 500, a step of 200 from new gives timer 200 and rate 200*1024/500 = 409; another
// 300 reaches 500, so the rate becomes 1024 and the stage full.
int QLayerEffect::Step(int ms)
{
    if (m_ApplyStage == kFinished)
        return m_ApplyStage;
    // Times may be as large as an int holds: products and sums are taken in 64 bits.
    const std::int64_t t = ms;
    if (m_ApplyStage == kNew || m_ApplyStage == kFadingIn) {
        if (m_ToSpeed > 0 && m_ApplyTimer + t < m_ToSpeed) {
            m_ApplyTimer += ms;
            m_ApplyStage = kFadingIn;
            m_ApplyRate = static_cast<int>(std::int64_t{m_ApplyTimer} * kFullRate / m_ToSpeed);
        } else {
            m_ApplyRate = kFullRate;
            // From here the timer counts down from the release time, so the fade-out rate starts
            // at 1024.
            m_ApplyTimer = m_FroSpeed;
            m_ApplyStage = kFull;
        }
    }
    // An end requested during fade-in waits for full strength. A timer that lands exactly on 0
    // stays fading out at rate 0 until the next step.
    if ((m_ApplyStage == kFull || m_ApplyStage == kFadingOut) && m_EndFlag) {
        if (m_FroSpeed <= 0 || m_ApplyTimer - t < 0) {
            m_ApplyTimer = 0;
            m_ApplyRate = 0;
            m_ApplyStage = kFinished;
        } else {
            m_ApplyTimer -= ms;
            m_ApplyStage = kFadingOut;
            m_ApplyRate = static_cast<int>(std::int64_t{m_ApplyTimer} * kFullRate / m_FroSpeed);
        }
    }
    if (m_PhaseSpeed > 0) {
        std::int64_t timer = m_PhaseTimer + t;
        // With cycle 1000, timer 900 and a step of 250, the timer wraps to 150 and the rate is
        // 153, always below 1024.
        if (timer >= m_PhaseSpeed)
            timer %= m_PhaseSpeed;
        m_PhaseTimer = static_cast<int>(timer);
        m_PhaseRate = static_cast<int>(timer * kFullRate / m_PhaseSpeed);
    }
    return m_ApplyStage;
}
