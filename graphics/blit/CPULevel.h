#pragma once
// Processor level and the choice of blit routines.
//
// Two routine sets give two result semantics: the "MMX set" (the default on every
// processor with MMX) and the "plain set" (processors without it). Apart from that,
// the instruction set that computes either set (the SIMD path) is chosen once per
// process from what the processor supports. Tests may override both.

// 1 no CPUID, 2 no MMX, 3 MMX, 4 MMX and CMOV. Computed once, then kept.
int GetCPULevel();

enum class EBlitterSet {
    Auto,  // by GetCPULevel: levels 1 and 2 plain, 3 and 4 MMX
    Plain,
    MMX,
};

// Process-wide override of the set that surfaces made from now on take.
void SetBlitterSetOverride(EBlitterSet set);
// The set a surface constructed now gets (never Auto).
EBlitterSet ChooseBlitterSet();
// Levels 1 and 2 (no MMX) take the plain set, 3 and 4 the MMX set.
EBlitterSet BlitterSetForLevel(int level);

enum class ESimdPath {
    Scalar,  // the reference; also checks every source read
    SSE2,
    AVX2,
    Auto,    // for SetSimdPathOverride: back to the best the processor has
};

bool IsSimdPathSupported(ESimdPath path);
// The path every blit of the process uses now (never Auto).
ESimdPath GetSimdPath();
// Forces a path (must be supported); Auto restores the processor's best.
void SetSimdPathOverride(ESimdPath path);
const char* GetSimdPathName(ESimdPath path);
