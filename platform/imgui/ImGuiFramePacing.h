#pragma once
// How the ImGui loops of the modal boxes and the tool windows pace their frames: they draw
// only while something may still change, and a test may watch each frame through a hook.
#include <functional>
#include <mutex>
#include <utility>

// An ImGui window needs two frames to lay itself out; one more shows it.
inline constexpr int kImGuiSettleFrames = 3;
// After input: this frame and one more, so hover and release states settle.
inline constexpr int kImGuiFramesAfterInput = 2;
// Longest sleep between looks at the queues when nothing happens (milliseconds).
inline constexpr int kImGuiIdleWaitMs = 100;

// A hook a test sets (from any thread) and the loop calls after each frame it draws.
class CFrameHookSlot {
public:
    void Set(std::function<void()> hook)
    {
        std::lock_guard guard(m_Lock);
        m_Hook = std::move(hook);
    }
    std::function<void()> Get() const
    {
        std::lock_guard guard(m_Lock);
        return m_Hook;
    }

private:
    mutable std::mutex m_Lock;
    std::function<void()> m_Hook;
};
