#pragma once
// The bound on work on a media file that delivers nothing. A file that keeps delivering is never
// cut, however slow the machine and however long the step: every packet the demuxer hands out
// (or sends through the open's probe) and every call of a decoder starts the count again, and
// the decoders' own time is never counted. A header, parsed with no call back but the reads,
// earns time by the bytes it reads forward (kHeaderCpuMsPerMiB). What is bounded is the
// thread's CPU time between two deliveries: a reader that looks for its next piece through
// gigabytes of nothing, or a demuxer that computes over a hostile table, stops after kIdleCpuMs
// of it.
//
// The step's thread asks Cut() where the library calls back (each read of the file, each packet
// of the probe, after that packet counted as a delivery) and stops there. What the library does
// between two calls back is not bounded: the probe decodes frames inside the library (seconds of
// a heavy 4K frame on a slow machine), which is work, not hostility; a quit, and the player's
// skip of a movie, reach it all the same (platform/runtime/WatchedWork.h). Each step is bounded
// on its own: Begin() starts it afresh on its thread, and a step that was cut leaves the next one
// whole. Internal to platform/codec and platform/movie.
#include <cstdint>

class MediaWatch {
public:
    // The thread's CPU time a step may spend without delivering anything.
    static constexpr std::int64_t kIdleCpuMs = 2000;
    // What a MiB of a header read forward earns: a long movie's sample tables cost about 12 ms a
    // MiB here to parse in a release build (three times that under the sanitizers), so a machine
    // a hundred and fifty times slower still parses them whole; a hostile header (a transport
    // stream's tables that list a hundred thousand programs, whose parse grows with their
    // square) holds the step two seconds a MiB it has, at most.
    static constexpr std::int64_t kHeaderCpuMsPerMiB = 2000;

    // The step's thread: a step starts here, nothing delivered yet and nothing cut.
    void Begin();
    // The step's thread: something came out (a packet, a decoder's work): the count restarts.
    void Delivered();
    // The step's thread: bytes of a header were read forward, which earns the step
    // kHeaderCpuMsPerMiB of CPU time a MiB on top of what it has left.
    void HeaderRead(std::uint64_t bytes);
    // The step's thread: whether the step has spent its allowance; once true, true until the
    // next Begin.
    bool Cut();

private:
    // The step's thread's CPU time at the last delivery, moved on by what headers earned.
    std::int64_t m_MarkNs = 0;
    bool m_Cut = false;
};

// Calls a decoder's function: its time is not counted, and it delivers.
class MediaDecoderCall {
public:
    explicit MediaDecoderCall(MediaWatch& watch) : m_Watch(watch) {}
    ~MediaDecoderCall() { m_Watch.Delivered(); }
    MediaDecoderCall(const MediaDecoderCall&) = delete;
    MediaDecoderCall& operator=(const MediaDecoderCall&) = delete;

private:
    MediaWatch& m_Watch;
};

// A seam for tests: the watch reads the thread's CPU clock this many times fast (10: as on a
// machine ten times slower). 1 is the real clock.
void SetMediaCpuClockScaleForTest(int factor);
