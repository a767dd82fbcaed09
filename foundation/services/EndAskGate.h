#pragma once
// For a loop of many short steps (the lines of a file, the values of a key, the pictures of a
// definition): asks the installed system object whether the play is ending only at every
// every-th step, so that the steps read the clock now and then. A loop stops at the first yes.
#include <cstdint>

#include "foundation/services/SystemCore.h"

class CEndAskGate {
public:
    // every 1 asks at each step.
    explicit CEndAskGate(std::uint32_t every) : m_Every(every) {}

    bool IsEndAsked()
    {
        if (++m_Steps < m_Every)
            return false;
        m_Steps = 0;
        QSystemCore* core = GetSystemCore();
        return core && core->IsEndAsked();
    }

private:
    std::uint32_t m_Every;
    std::uint32_t m_Steps = 0;
};
