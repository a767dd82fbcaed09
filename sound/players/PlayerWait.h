#pragma once
// What the music and the voice player share: the stopwatch that every Play restarts, the
// script's two waits, and the layout of their saved group.
#include <string>
#include <string_view>

#include "foundation/threads/TickTimer.h"

class QSerialize;

class QPlayerWait {
public:
    void RestartStopwatch() { m_Stopwatch.Reset(); }
    void Clear()
    {
        m_WaitForEnd = false;
        m_WaitTime = 0;
    }
    // Holds until ms after the last Play.
    void SetWaitTime(int ms) { m_WaitTime = ms; }
    // While the piece plays, holds until it ends; otherwise as SetWaitTime.
    void WaitForEnd(int ms, bool playing)
    {
        if (playing)
            m_WaitForEnd = true;
        else
            m_WaitTime = ms;
    }
    bool IsWaiting() const { return m_WaitForEnd || m_WaitTime > 0; }
    // Once per frame: the waits that are over end.
    void Update(bool playing)
    {
        if (m_WaitForEnd && !playing)
            m_WaitForEnd = false;
        if (m_WaitTime > 0 && m_Stopwatch.GetElapsed() >= static_cast<unsigned>(m_WaitTime))
            m_WaitTime = 0;
    }

private:
    CTickTimer m_Stopwatch;
    bool m_WaitForEnd = false;
    int m_WaitTime = 0;   // ms after the last Play; 0: none
};

// The members of a player's saved group ("BGM" or "VOI"), in their order.
struct QPlayerSavedState {
    std::string FileName;
    std::string FileNameReady;
    int FadeSpeed = 0;
    bool IsPlay = false;   // looped play and not fading
    bool Enabled = true;

    // Writes or reads the group, as the serializer's mode says.
    void Exchange(QSerialize& serializer, std::string_view tag);
};
