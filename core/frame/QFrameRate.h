#pragma once
// Frame pacing of the runtime: waits for the next frame on the foundation's frame timer and
// measures how long each frame really took. FrameTime is the clock every timed part of the game
// counts down with; LoadPercent scales the block game's motion.
#include <array>
#include <memory>

class CFrameTimer;

class QFrameRate {
public:
    QFrameRate();
    ~QFrameRate();
    QFrameRate(const QFrameRate&) = delete;
    QFrameRate& operator=(const QFrameRate&) = delete;

    // The timer exists from CreateTimer to DestroyTimer; without it the waits and readings are
    // skipped and the frame counts as one interval.
    void CreateTimer();
    void DestroyTimer();

    // 1000 / fps milliseconds per frame; fps of 0 or less changes nothing.
    void SetFPS(int fps);
    // Milliseconds per frame, at least 1.
    void SetInterval(int ms);
    void SetFixedStep(bool fixedStep);
    void SetFixedFrameTime(int ms);
    // The milliseconds one frame stands for.
    int GetFrameTime() const { return FixedStep ? FixedFrameTime : TargetInterval; }

    void WaitFrame();
    // Measures the frame just waited for and publishes FrameTime to the engine.
    void Update();
    // Forgets the measured history: every stored frame counts as one interval.
    void Reset();

    bool FixedStep = false;
    int TargetInterval = 50;   // ms
    int FixedFrameTime = 50;   // ms
    int LastTime = 0;          // ms, timer reading at the end of the previous frame
    int FrameTime = 50;        // ms, this frame
    int AverageTime = 50;      // ms, mean of the last 16 frames
    int LoadPercent = 100;     // AverageTime x 100 / TargetInterval, at most LoadCap
    int LoadCap = 199;
    int FrameTimeSum = 800;    // ms, sum of the ring
    std::array<int, 16> FrameTimes{};
    int RingPosition = 0;

    // A frame longer than this (or a reading that went backwards) counts as one interval.
    static constexpr unsigned kStallMs = 200;

private:
    std::unique_ptr<CFrameTimer> m_Timer;
};
