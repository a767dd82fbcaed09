/*
 * Detects the processor's features once and keeps the answers in process-wide atomics: a level
 * number that maps to the plain or MMX blitter set, and the SIMD path that blits use.
 * ChooseBlitterSet returns a test override when one is set, else the set for GetCPULevel.
 * GetSimdPath likewise returns a forced path or picks the best one on first use. The caches fill
 * without locks, so two threads may both compute, each storing the same result taken from the same
 * processor.
 */
#include "graphics/blit/CPULevel.h"

#include <atomic>

namespace {

std::atomic<int> g_CPULevel{0};  // 0: not computed yet
std::atomic<EBlitterSet> g_SetOverride{EBlitterSet::Auto};
std::atomic<ESimdPath> g_SimdPath{ESimdPath::Auto};  // Auto: not chosen yet

int ComputeCPULevel()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("mmx"))
        return 2;
    // With MMX present, CMOV lifts the level from 3 to 4; both levels take the MMX set.
    return __builtin_cpu_supports("cmov") ? 4 : 3;
#else
    return 2;  // no MMX on this processor family: the plain routines
#endif
}

ESimdPath BestSimdPath()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return ESimdPath::AVX2;
    if (__builtin_cpu_supports("sse2"))
        return ESimdPath::SSE2;
#endif
    return ESimdPath::Scalar;
}

}  // namespace

int GetCPULevel()
{
    int level = g_CPULevel.load(std::memory_order_relaxed);
    if (level == 0) {
        level = ComputeCPULevel();
        g_CPULevel.store(level, std::memory_order_relaxed);
    }
    return level;
}

void SetBlitterSetOverride(EBlitterSet set) { g_SetOverride.store(set); }

EBlitterSet ChooseBlitterSet()
{
    const EBlitterSet forced = g_SetOverride.load(std::memory_order_relaxed);
    if (forced != EBlitterSet::Auto)
        return forced;
    return BlitterSetForLevel(GetCPULevel());
}

// For example, level 4 or 3 gives MMX, and 2 gives Plain.
EBlitterSet BlitterSetForLevel(int level) { return level >= 3 ? EBlitterSet::MMX : EBlitterSet::Plain; }

bool IsSimdPathSupported(ESimdPath path)
{
    switch (path) {
    case ESimdPath::Scalar:
    case ESimdPath::Auto:
        return true;
#if defined(__x86_64__) || defined(__i386__)
    case ESimdPath::SSE2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2");
    case ESimdPath::AVX2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#endif
    // On other processor families SSE2 and AVX2 land here, so only Scalar and Auto count as
    // supported there.
    default:
        return false;
    }
}

ESimdPath GetSimdPath()
{
    ESimdPath path = g_SimdPath.load(std::memory_order_relaxed);
    if (path == ESimdPath::Auto) {
        path = BestSimdPath();
        g_SimdPath.store(path, std::memory_order_relaxed);
    }
    return path;
}

void SetSimdPathOverride(ESimdPath path)
{
    // An unsupported request is dropped and the current path stays; Auto is resolved to the best
    // path at once.
    if (!IsSimdPathSupported(path))
        return;
    g_SimdPath.store(path == ESimdPath::Auto ? BestSimdPath() : path);
}

const char* GetSimdPathName(ESimdPath path)
{
    switch (path) {
    case ESimdPath::Scalar: return "scalar";
    case ESimdPath::SSE2: return "sse2";
    case ESimdPath::AVX2: return "avx2";
    case ESimdPath::Auto: return "auto";
    }
    return "?";
}
