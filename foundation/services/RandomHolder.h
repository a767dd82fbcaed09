#pragma once
// The game's random source ("@FRD"): the game core seeds it once and saves its state.
#include <cstdint>

class QRandomHolder {
public:
    virtual ~QRandomHolder() = default;
    // One 32-bit output.
    virtual std::uint32_t Next() = 0;
};

// The installed random source; null when none is installed.
QRandomHolder* GetRandomHolder();
// Installs the random source (not owned); returns the previous one.
QRandomHolder* SetRandomHolder(QRandomHolder* random);
