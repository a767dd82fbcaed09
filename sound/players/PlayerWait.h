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

    // Writes the group when the serializer saves, else reads it into the members.
    void Exchange(QSerialize& serializer, std::string_view tag);
};

// Restores the music or the voice player from its group: the player stops and reset(state)
// leaves it with no waits and no piece loaded, its current and prepared names the saved ones;
// then the saved current piece is prepared and played looping again when it was looping (else
// only prepared), and the saved prepared piece is prepared last. The current name stays the
// saved one either way, so saving again names the same current piece.
template <class Player, class Reset>
void RestorePlayer(Player& player, QSerialize& serializer, std::string_view tag, Reset reset)
{
    player.Stop();
    QPlayerSavedState state;
    state.Exchange(serializer, tag);
    reset(state);
    player.m_FadeSpeed = state.FadeSpeed;
    player.m_Enabled = state.Enabled;
    player.Prepare(state.FileName);
    if (state.IsPlay)
        player.Play(true);
    else
        player.Stop();
    player.Prepare(state.FileNameReady);
}
