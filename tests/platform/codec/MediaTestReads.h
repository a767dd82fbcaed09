#pragma once
// What the media library's reads of a file cost, and a slower machine, for the media input tests.
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "platform/codec/MediaInput.h"
#include "platform/codec/MediaWatch.h"

// A CPU clock's reading in seconds, unscaled.
inline double CpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time of the whole process: the media reader's own threads included.
inline double ProcessCpuSeconds()
{
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The calling thread's CPU time.
inline double ThreadCpuSeconds()
{
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Counts the reads of media files' bytes while it lives.
class CReadCounter {
public:
    // From `failFrom` bytes on, reads fail as a disk error does (a read that would run on).
    explicit CReadCounter(std::uint64_t failFrom = UINT64_MAX)
    {
        SetMediaReadHook([this, failFrom](std::size_t count) {
            ++m_Reads;
            m_Bytes += count;
            return m_Bytes < failFrom;
        });
    }
    ~CReadCounter() { SetMediaReadHook({}); }
    CReadCounter(const CReadCounter&) = delete;
    CReadCounter& operator=(const CReadCounter&) = delete;
    int m_Reads = 0;
    std::uint64_t m_Bytes = 0;
};

// The media reader's CPU clock runs `factor` times fast while it lives: a machine that much
// slower.
class CSlowMachine {
public:
    explicit CSlowMachine(int factor) { SetMediaCpuClockScaleForTest(factor); }
    ~CSlowMachine() { SetMediaCpuClockScaleForTest(1); }
    CSlowMachine(const CSlowMachine&) = delete;
    CSlowMachine& operator=(const CSlowMachine&) = delete;
};

// Bytes of noise, the same for the same seed.
inline std::string RandomBytes(std::size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    std::mt19937 random(seed);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}
