/*
 * Poll refreshes each device's key buffers once per frame. IsPress and IsPush then ask the
 * bindings of a virtual key in order and answer true at the first device that reports the key, so
 * any bound key counts.
 */
#include "foundation/input/VirtualKeyMap.h"

bool CVirtualKeyMap::AddDevice(CKeyStateBase* device)
{
    if (device == nullptr || static_cast<int>(m_Devices.size()) >= kMaxDevices)
        return false;
    m_Devices.push_back(device);
    return true;
}

bool CVirtualKeyMap::AddKey(int virtualKey, CKeyStateBase* device, int keyCode)
{
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount || device == nullptr)
        return false;
    m_Keys[static_cast<std::size_t>(virtualKey)].push_back({device, keyCode});
    return true;
}

void CVirtualKeyMap::ClearKeys()
{
    // Only the bindings go; the added devices stay and are still polled.
    for (auto& bindings : m_Keys)
        bindings.clear();
}

void CVirtualKeyMap::Poll()
{
    for (CKeyStateBase* device : m_Devices)
        device->GetKeyState();
}

bool CVirtualKeyMap::IsPress(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount)
        return false;
    // A virtual key with no bindings reads as not pressed.
    for (const Binding& b : m_Keys[static_cast<std::size_t>(virtualKey)])
        if (b.device->IsPress(b.keyCode))
            return true;
    return false;
}

bool CVirtualKeyMap::IsPush(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= kVirtualKeyCount)
        return false;
    for (const Binding& b : m_Keys[static_cast<std::size_t>(virtualKey)])
        if (b.device->IsPush(b.keyCode))
            return true;
    return false;
}
