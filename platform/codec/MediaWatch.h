#pragma once
// The bound on work on a media file that delivers nothing. A file that keeps delivering is never
// cut, however slow the machine and however long the step: every packet the demuxer hands out
// (or sends through the open's probe) and every call of a decoder starts the count again, and the
// decoders' own time is never counted. What is bounded is the thread's CPU time between two
// deliveries: a reader that looks for its next piece through gigabytes of nothing, or a probe
// that computes over a hostile table, stops after kIdleCpuMs of it.
//
// The step's thread asks Cut() where the library calls back (each read of the file, each packet
// of the probe, after that packet counted as a delivery) and stops there. Where the library
// computes without calling back, the caller waiting for the step (platform/runtime/WatchedWork.h)
// asks HeldTooLong() and gives the step up, after a longer while: the probe decodes a frame or
// two inside the library (a third of a second for a frame of a heavy 4K movie here), which
// counts there. Each step is bounded on its own: Begin() starts it afresh on its thread, and a
// step that was cut leaves the next one whole. Internal to platform/codec and platform/movie.
#include <time.h>

#include <cstdint>
#include <mutex>

class MediaWatch {
public:
    // The thread's CPU time a step may spend without delivering anything.
    static constexpr std::int64_t kIdleCpuMs = 2000;
    // Past this, with no call back from the library to stop at, the waiting caller gives the
    // step up (the file plays no further).
    static constexpr std::int64_t kHeldCpuMs = 8000;

    // The step's thread: a step starts here, nothing delivered yet and nothing cut; and ends.
    void Begin();
    void End();
    // The step's thread: something came out (a packet, a decoder's work): the count restarts.
    void Delivered();
    // The step's thread, around a decoder's call: its time is not counted, and it delivers.
    void EnterDecoder();
    void LeaveDecoder();
    // The step's thread: whether the step has spent its allowance; once true, true until the
    // next Begin.
    bool Cut();
    // The waiting thread: whether the step has gone kHeldCpuMs without delivering (not while
    // a decoder works).
    bool HeldTooLong() const;

private:
    mutable std::mutex m_Lock;  // the waiting thread reads what the step's thread writes
    clockid_t m_Clock {};       // the step's thread's CPU clock
    bool m_Started = false;
    bool m_Decoding = false;
    std::int64_t m_MarkNs = 0;  // the step's thread's CPU time at the last delivery
    bool m_Cut = false;         // the step's thread's own
};

// Calls a decoder's function between EnterDecoder and LeaveDecoder.
class MediaDecoderCall {
public:
    explicit MediaDecoderCall(MediaWatch& watch) : m_Watch(watch) { m_Watch.EnterDecoder(); }
    ~MediaDecoderCall() { m_Watch.LeaveDecoder(); }
    MediaDecoderCall(const MediaDecoderCall&) = delete;
    MediaDecoderCall& operator=(const MediaDecoderCall&) = delete;

private:
    MediaWatch& m_Watch;
};

// A seam for tests: the watch reads every thread's CPU clock this many times fast (10: as on a
// machine ten times slower). 1 is the real clock.
void SetMediaCpuClockScaleForTest(int factor);
