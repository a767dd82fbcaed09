#pragma once
// The random source of the screen transitions and their shared byte table.
// Nothing outside the transitions draws from it.
#include <cstdint>

// One draw: state = state * 214013 + 2531011 (mod 2^32), yields (state >> 16) & 0x7FFF.
// The state starts at 1 when the process starts.
int TransitionRand();
void SeedTransitionRand(uint32_t seed);
uint32_t GetTransitionRandState();

// The same draws as TransitionRand on a copy of its state held in a register, stored back
// when the object ends: a routine drawing once per block saves a memory round trip per
// draw. Nothing else may draw while one lives.
class CTransitionRandDraws {
public:
    CTransitionRandDraws() : m_State(GetTransitionRandState()) {}
    ~CTransitionRandDraws() { SeedTransitionRand(m_State); }
    CTransitionRandDraws(const CTransitionRandDraws&) = delete;
    CTransitionRandDraws& operator=(const CTransitionRandDraws&) = delete;
    int operator()()
    {
        m_State = m_State * 214013u + 2531011u;
        return static_cast<int>((m_State >> 16) & 0x7FFF);
    }

private:
    uint32_t m_State;
};

// Seeds TransitionRand with 0 and stores the low byte of 256 draws; returns table.
uint8_t* FillTransitionRandomTable(uint8_t* table);

// Makes sure the cosine table is built and TransitionRandomTable exists (built once
// per process, which reseeds TransitionRand). Returns the 256 bytes, or null when
// they could not be allocated (the next call tries again).
const uint8_t* EnsureTransitionTables();

// Test seams: make the next allocations of the random table fail, and drop the
// table so that the next EnsureTransitionTables builds it again.
void SetTransitionTableAllocationFailsForTest(bool fails);
void ResetTransitionTablesForTest();
