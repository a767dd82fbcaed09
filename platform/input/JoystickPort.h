#pragma once
// One game controller read through SDL_Joystick, shaped after the classic joystick calls:
// axes on 0..65535 (SDL's -32768..32767 shifted up) and a word of button bits.
#include <cstdint>

struct JoystickReading {
    std::uint32_t x = 0;       // 0..65535, 32768 centred
    std::uint32_t y = 0;       // 0..65535, 32768 centred
    std::uint32_t buttons = 0; // bit n: button n held (at most 32 buttons)
};

class CJoystickPort {
public:
    static constexpr std::uint32_t kAxisMin = 0;
    static constexpr std::uint32_t kAxisMax = 65535;

    // Starts SDL's joystick subsystem for the port's lifetime.
    CJoystickPort();
    ~CJoystickPort();
    CJoystickPort(const CJoystickPort&) = delete;
    CJoystickPort& operator=(const CJoystickPort&) = delete;

    // Number of attached joysticks; 0 when the subsystem could not start.
    int Count() const;
    // Whether joystick number index (0 first) is attached.
    bool Exists(int index) const;
    // Opens joystick number index (closing any open one). False when absent or unopenable.
    bool Open(int index);
    // Current axes and buttons of the open joystick; false when none is open or it was
    // detached.
    bool Read(JoystickReading& reading);

private:
    bool m_Ready = false;
    void* m_Joystick = nullptr; // SDL_Joystick*
};
