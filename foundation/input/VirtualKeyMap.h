#pragma once
// The game's keys: 88 virtual keys, each bound to any number of (key device, key code) pairs,
// over at most 16 key devices polled once per frame.
#include "foundation/input/KeyStateBase.h"

#include <array>
#include <vector>

// Virtual keys with a meaning of their own; 10-19 and 33-87 are free.
enum : int {
    kVKeyEscape = 0,
    kVKeyUp = 1,
    kVKeyDown = 2,
    kVKeyLeft = 3,
    kVKeyRight = 4,
    kVKeyDecide = 5,
    kVKeyCancel = 6,
    kVKeyControl = 7,
    kVKeyWheelPlus = 8,
    kVKeyWheelMinus = 9,
    kVKeyShift = 20,
    kVKeyF1 = 21, // F1 to F12 are 21 to 32
    kVKeyF12 = 32,
};

class CVirtualKeyMap {
public:
    static constexpr int kMaxDevices = 16;
    static constexpr int kVirtualKeyCount = 88;

    CVirtualKeyMap() = default;
    virtual ~CVirtualKeyMap() = default;
    CVirtualKeyMap(const CVirtualKeyMap&) = delete;
    CVirtualKeyMap& operator=(const CVirtualKeyMap&) = delete;

    // Appends a device (borrowed); false when 16 are already added.
    bool AddDevice(CKeyStateBase* device);
    // Appends a binding; false for a virtual key outside 0..87 or a null device.
    bool AddKey(int virtualKey, CKeyStateBase* device, int keyCode);
    void ClearKeys();
    // GetKeyState of every added device, in the order they were added.
    void Poll();
    bool IsPress(int virtualKey);
    bool IsPush(int virtualKey);

private:
    struct Binding {
        CKeyStateBase* device;
        int keyCode;
    };

    std::vector<CKeyStateBase*> m_Devices;
    std::array<std::vector<Binding>, kVirtualKeyCount> m_Keys;
};
