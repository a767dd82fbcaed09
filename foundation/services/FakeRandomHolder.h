#pragma once
// Test double of the random source: returns m_Values in turn (cycling), installs itself for
// its lifetime. Without values it returns 0.
#include "foundation/services/RandomHolder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CFakeRandomHolder : public QRandomHolder {
public:
    explicit CFakeRandomHolder(std::vector<std::uint32_t> values = {})
        : m_Values(std::move(values)), m_Previous(SetRandomHolder(this))
    {
    }
    ~CFakeRandomHolder() override { SetRandomHolder(m_Previous); }
    CFakeRandomHolder(const CFakeRandomHolder&) = delete;
    CFakeRandomHolder& operator=(const CFakeRandomHolder&) = delete;

    std::uint32_t Next() override
    {
        if (m_Values.empty())
            return 0;
        return m_Values[m_Next++ % m_Values.size()];
    }

    std::vector<std::uint32_t> m_Values;

private:
    std::size_t m_Next = 0;
    QRandomHolder* m_Previous;
};
