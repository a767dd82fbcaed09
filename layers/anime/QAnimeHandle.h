#pragma once
// The animation of one draw handle: where its program stands (the next line, the wait), the
// value it publishes to scripts, the queue of animations to change to, its own variables, and
// the placement of the picture it shows.
#include <cstdint>
#include <deque>

#include "layers/anime/QCellPlacement.h"
#include "script/scope/QScope.h"
#include "foundation/types/QValue.h"

class QAnimeHandle {
public:
    QAnimeHandle() { Reset(); }

    // Back to the first line, stopped, no animation; the value, placements and queue stay.
    void Reset();
    // True once when the current placement's picture or drawn position changed since the last
    // call; the last drawn placement then takes it.
    bool TakeChanged();

    QCellPlacement m_Current;
    QCellPlacement m_LastDrawn;
    int m_AnimeNumber = -1;
    int m_Line = 0;          // next program line; below 0 without a label
    std::int64_t m_Wait = 0;  // milliseconds before the next line runs
    QFixed m_Value = kFixedNone;
    QFixed m_SavedValue = kFixedNone;
    QFixed m_EndValue = kFixedNone;
    QFixed m_PauseValue = kFixedNone;
    std::deque<int> m_Queue;
    QScope m_Scope;
    bool m_Stopped = true;
    bool m_Paused = false;
};
