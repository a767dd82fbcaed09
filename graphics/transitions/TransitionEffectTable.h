#pragma once
// The layer manager's 100 transition slots: slot n holds TransitionEffect n for
// n = 1..72; slots 0 and 73..99 are empty (null).
#include "graphics/transitions/TransitionEffect.h"

class TransitionEffectTable {
public:
    static constexpr int kSlots = 100;

    TransitionEffectTable();
    // Null for an empty slot or a number outside 0..99.
    TransitionEffect Get(int n) const;

private:
    TransitionEffect m_Slots[kSlots];
};
