/*
 * Reset rewinds a handle's program and pause state but leaves its published value, placements and
 * queue; TakeChanged compares only picture and drawn position.
 */
#include "layers/anime/QAnimeHandle.h"

void QAnimeHandle::Reset()
{
    m_Line = 0;
    m_Wait = 0;
    m_Paused = false;
    m_SavedValue = kFixedNone;
    m_EndValue = kFixedNone;
    m_PauseValue = kFixedNone;
    m_AnimeNumber = -1;
    m_Stopped = true;
    m_Scope.ClearLocal();
}

bool QAnimeHandle::TakeChanged()
{
    if (m_Current.m_Picture == m_LastDrawn.m_Picture && m_Current.m_DrawX == m_LastDrawn.m_DrawX &&
        m_Current.m_DrawY == m_LastDrawn.m_DrawY)
        return false;
    m_LastDrawn = m_Current;
    return true;
}
