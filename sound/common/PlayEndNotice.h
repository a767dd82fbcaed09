#pragma once
// The end of a MIDI song or of a CD stretch is noticed on the thread that renders (or by the
// drive); the players hear of it as a message to the main window's hooks, through the
// message pump, as the engine's other window events. Each start takes a new tag, and a
// notice whose tag is no longer current (the piece was stopped or started again meanwhile)
// is dropped.
#include <cstdint>
#include <functional>

#include "platform/window/WindowMessage.h"

// lParam: the tag of the start that ended.
constexpr std::uint32_t kMessagePlayEnded = kMessageUser + 0x3B9;

class CPlayEndNotice {
public:
    // A new tag; the callback posts its notice to the main window of the calling thread (it
    // may run on any thread). Without a main window nothing is posted.
    std::function<void()> Arm();
    // Notices posted so far will be dropped.
    void Disarm() { m_Tag = 0; }
    // True for the notice of the current tag.
    bool Matches(std::uint32_t message, std::intptr_t lParam) const
    {
        return message == kMessagePlayEnded && m_Tag != 0 && lParam == m_Tag;
    }

private:
    std::intptr_t m_Tag = 0;
};
