/*
 * Fills the manager's 100 slots with the numbered routines, so that a transition number indexes
 * its routine directly. Get bounds-checks the number before reading a slot.
 */
#include "graphics/transitions/TransitionEffectTable.h"

// The leading null keeps slot n aligned with TransitionEffect n: the 73 initialisers cover slots
// 0..72 in order.
TransitionEffectTable::TransitionEffectTable()
    : m_Slots{nullptr,
              TransitionEffect01, TransitionEffect02, TransitionEffect03, TransitionEffect04,
              TransitionEffect05, TransitionEffect06, TransitionEffect07, TransitionEffect08,
              TransitionEffect09, TransitionEffect10, TransitionEffect11, TransitionEffect12,
              TransitionEffect13, TransitionEffect14, TransitionEffect15, TransitionEffect16,
              TransitionEffect17, TransitionEffect18, TransitionEffect19, TransitionEffect20,
              TransitionEffect21, TransitionEffect22, TransitionEffect23, TransitionEffect24,
              TransitionEffect25, TransitionEffect26, TransitionEffect27, TransitionEffect28,
              TransitionEffect29, TransitionEffect30, TransitionEffect31, TransitionEffect32,
              TransitionEffect33, TransitionEffect34, TransitionEffect35, TransitionEffect36,
              TransitionEffect37, TransitionEffect38, TransitionEffect39, TransitionEffect40,
              TransitionEffect41, TransitionEffect42, TransitionEffect43, TransitionEffect44,
              TransitionEffect45, TransitionEffect46, TransitionEffect47, TransitionEffect48,
              TransitionEffect49, TransitionEffect50, TransitionEffect51, TransitionEffect52,
              TransitionEffect53, TransitionEffect54, TransitionEffect55, TransitionEffect56,
              TransitionEffect57, TransitionEffect58, TransitionEffect59, TransitionEffect60,
              TransitionEffect61, TransitionEffect62, TransitionEffect63, TransitionEffect64,
              TransitionEffect65, TransitionEffect66, TransitionEffect67, TransitionEffect68,
              TransitionEffect69, TransitionEffect70, TransitionEffect71, TransitionEffect72}
{
    // The remaining slots (73..99) are value-initialised to null.
}

TransitionEffect TransitionEffectTable::Get(int n) const
{
    // Testing n first keeps a number such as -1 or 100 from reading outside m_Slots. Both come
    // back as null, like an empty slot, so callers need only test for null.
    return n >= 0 && n < kSlots ? m_Slots[n] : nullptr;
}
