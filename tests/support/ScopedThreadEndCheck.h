#pragma once
// The calling thread's end check for a scope (the one before it comes back at the end): it counts
// the looks of the work under test and finds the end asked from a given look on.
#include "platform/runtime/ThreadEndCheck.h"

#include <functional>
#include <utility>

class CScopedThreadEndCheck {
public:
    // Ending from the look numbered endFrom on (1: at every look); 0: never.
    explicit CScopedThreadEndCheck(int endFrom) : m_EndFrom(endFrom)
    {
        m_Previous = SetThreadEndCheck([this] { return ++m_Looks >= m_EndFrom && m_EndFrom > 0; });
    }
    ~CScopedThreadEndCheck() { SetThreadEndCheck(std::move(m_Previous)); }
    CScopedThreadEndCheck(const CScopedThreadEndCheck&) = delete;
    CScopedThreadEndCheck& operator=(const CScopedThreadEndCheck&) = delete;

    int Looks() const { return m_Looks; }

private:
    int m_EndFrom;
    int m_Looks = 0;
    std::function<bool()> m_Previous;
};
