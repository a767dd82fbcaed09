#pragma once
// Keys or buttons as a reader that looks once a frame sees them. Each look sees the presses and
// releases since the last one in their order, and each key changes at most once a look: a tap
// shorter than a frame reads down at one look and up at the next, a release and a new press
// between two looks read up at one look and down at the next, and what came after such a
// second change waits for the next look with it, so a modifier and the key pressed with it are
// seen together. Held keys read as without the latch, and auto-repeat is no new press.
#include <bitset>
#include <cstddef>
#include <deque>
#include <utility>

template <std::size_t Count>
class CPressLatch {
public:
    // A press or release of key code; codes outside 0..Count-1 are ignored. A press of a key
    // already held (auto-repeat) is not a new press, a release of a key not held no release.
    void OnKey(std::size_t code, bool down)
    {
        if (code >= Count || m_Held[code] == down)
            return;
        m_Held[code] = down;
        Show(code, down);
    }
    // Held without counting as a press: a key found held when input was (re)gained. The look
    // after sees it down even when its release came first (the keyboard's state may be read
    // ahead of the events still on their way to the reader).
    void SetHeld(std::size_t code)
    {
        if (code < Count) {
            m_Held.set(code);
            m_Shown.set(code);
            m_Changed.set(code);
        }
    }

    // Held now, whatever the looks have seen of it.
    bool IsHeld(std::size_t code) const { return code < Count && m_Held[code]; }
    // This look saw it pressed.
    bool WasPressed(std::size_t code) const { return code < Count && m_Pressed[code]; }
    // What this look sees.
    bool IsDown(std::size_t code) const { return code < Count && m_Shown[code]; }
    // Ends a look: the next one sees what waited, in order, as far as each key changes once.
    void EndLook()
    {
        m_Changed.reset();
        m_Pressed.reset();
        while (!m_Waiting.empty() && !m_Changed[m_Waiting.front().first]) {
            Apply(m_Waiting.front().first, m_Waiting.front().second);
            m_Waiting.pop_front();
        }
    }
    // Nothing held, nothing pressed, nothing waiting.
    void Clear()
    {
        m_Held.reset();
        m_Shown.reset();
        m_Changed.reset();
        m_Pressed.reset();
        m_Waiting.clear();
    }

private:
    // More changes than a reader that stopped looking for a while could want replayed: the
    // oldest then shows at once, without its own look.
    static constexpr std::size_t kMaxWaiting = 256;

    void Show(std::size_t code, bool down)
    {
        if (m_Waiting.empty() && !m_Changed[code]) {
            Apply(code, down);
            return;
        }
        if (m_Waiting.size() == kMaxWaiting) {
            Apply(m_Waiting.front().first, m_Waiting.front().second);
            m_Waiting.pop_front();
        }
        m_Waiting.emplace_back(code, down);
    }
    void Apply(std::size_t code, bool down)
    {
        m_Shown[code] = down;
        m_Changed.set(code);
        if (down)
            m_Pressed.set(code);
    }

    std::bitset<Count> m_Held;    // as the latest event left it
    std::bitset<Count> m_Shown;   // what this look sees
    std::bitset<Count> m_Changed; // changed in this look
    std::bitset<Count> m_Pressed; // pressed in this look
    std::deque<std::pair<std::size_t, bool>> m_Waiting; // for the next looks, in order
};
