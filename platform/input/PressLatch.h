#pragma once
// Keys or buttons as a reader that looks once a frame sees them. A key reads down while it is
// held, and a press also reads down at the next look when its release came before that look:
// a tap shorter than a frame is seen once, not lost. Held keys read as without the latch, and
// a press that was already looked at is not seen again (no double press).
#include <bitset>
#include <cstddef>

template <std::size_t Count>
class CPressLatch {
public:
    // A press or release of key code; codes outside 0..Count-1 are ignored. A press of a key
    // already held (auto-repeat) is not a new press.
    void OnKey(std::size_t code, bool down)
    {
        if (code >= Count)
            return;
        if (down && !m_Held[code])
            m_Pressed.set(code);
        m_Held[code] = down;
    }
    // Held without counting as a press: a key found held when input was (re)gained.
    void SetHeld(std::size_t code)
    {
        if (code < Count)
            m_Held.set(code);
    }

    bool IsHeld(std::size_t code) const { return code < Count && m_Held[code]; }
    // Pressed since the last look, whether still held or not.
    bool WasPressed(std::size_t code) const { return code < Count && m_Pressed[code]; }
    // What this look sees: held, or pressed since the last look.
    bool IsDown(std::size_t code) const { return IsHeld(code) || WasPressed(code); }
    // Ends a look: the presses it saw are spent.
    void EndLook() { m_Pressed.reset(); }
    // Nothing held, nothing pressed.
    void Clear()
    {
        m_Held.reset();
        m_Pressed.reset();
    }

private:
    std::bitset<Count> m_Held;
    std::bitset<Count> m_Pressed;
};
