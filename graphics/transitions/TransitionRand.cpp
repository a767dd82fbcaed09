/*
 * Holds the single global generator state and the lazily built random byte table.
 * EnsureTransitionTables builds the table under a mutex on first use and fills it after reseeding
 * with 0, so its bytes are identical in every process.
 */
#include "graphics/transitions/TransitionRand.h"

#include <memory>
#include <mutex>
#include <new>

#include "graphics/transitions/TransitionCos.h"

namespace {

uint32_t g_TransitionRandState = 1;

// The process-wide holder of TransitionRandomTable; freed at exit.
std::unique_ptr<uint8_t[]> g_TransitionRandomTable;
std::mutex g_TableMutex;
bool g_AllocationFails = false;

}  // namespace

int TransitionRand()
{
    g_TransitionRandState = g_TransitionRandState * 214013u + 2531011u;
    // Takes bits 16..30 of the state, so the result lies in 0..32767.
    return static_cast<int>((g_TransitionRandState >> 16) & 0x7FFF);
}

void SeedTransitionRand(uint32_t seed) { g_TransitionRandState = seed; }

uint32_t GetTransitionRandState() { return g_TransitionRandState; }

uint8_t* FillTransitionRandomTable(uint8_t* table)
{
    SeedTransitionRand(0);
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(TransitionRand() & 0xFF);
    return table;
}

const uint8_t* EnsureTransitionTables()
{
    EnsureTransitionCosTable();
    std::lock_guard<std::mutex> lock(g_TableMutex);
    // Under the lock, concurrent first callers build the table once. A failed allocation leaves it
    // null, so a later call retries.
    if (!g_TransitionRandomTable) {
        if (g_AllocationFails)
            return nullptr;
        std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[256]);
        if (!table)
            return nullptr;
        g_TransitionRandomTable = std::move(table);
        // The table is stored before filling, and filling reseeds the generator, which changes
        // what later TransitionRand callers draw.
        FillTransitionRandomTable(g_TransitionRandomTable.get());
    }
    return g_TransitionRandomTable.get();
}

void SetTransitionTableAllocationFailsForTest(bool fails)
{
    std::lock_guard<std::mutex> lock(g_TableMutex);
    g_AllocationFails = fails;
}

void ResetTransitionTablesForTest()
{
    std::lock_guard<std::mutex> lock(g_TableMutex);
    g_TransitionRandomTable.reset();
}
