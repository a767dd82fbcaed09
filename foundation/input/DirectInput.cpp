/*
 * Runs the keyboard key device. The first CDirectInput starts the shared input devices and the
 * last one destroyed stops them. Each keyboard that finds them hooks the window, where key and
 * focus messages go to the platform keyboard. Once per frame, GetKeyState copies the platform
 * keyboard's array into the current of two buffers, and IsPress and IsPush read bit 7 of those
 * bytes.
 */
#include "foundation/input/DirectInput.h"

#include "foundation/app/WinMain.h"
#include "foundation/log/ErrorLog.h"
#include "platform/input/InputDevices.h"
#include "platform/input/KeyboardDevice.h"

#include <span>

namespace {

// Shared by every keyboard; the use count is the number of live CDirectInput objects.
std::unique_ptr<CDirectInputBase> g_DirectInputBase;
int g_DirectInputUsers = 0;

} // namespace

CDirectInputBase::CDirectInputBase()
{
    m_HasInterface = AcquireInputDevices();
    if (!m_HasInterface)
        g_ErrorLog.Write(CDirectInput::kInitializeFailed);
}

CDirectInputBase::~CDirectInputBase()
{
    if (m_HasInterface)
        ReleaseInputDevices();
}

CDirectInput::CDirectInput()
{
    // The count rises even when the devices fail to start, so the destructor's decrement stays
    // balanced. A base without an interface is kept as well: later keyboards log kNoInterface
    // without retrying until the count falls back to zero.
    if (g_DirectInputUsers++ == 0) {
        g_DirectInputBase.reset();
        g_DirectInputBase = std::make_unique<CDirectInputBase>();
    }
    if (!g_DirectInputBase || !g_DirectInputBase->HasInterface()) {
        g_ErrorLog.Write(kNoInterface);
        return;
    }
    m_HasDevice = true;
    AddWindowHook(this);
    m_Acquired = Acquire();
}

CDirectInput::~CDirectInput()
{
    if (m_HasDevice)
        RemoveWindowHook(this);
    if (--g_DirectInputUsers == 0)
        g_DirectInputBase.reset();
}

bool CDirectInput::Acquire() { return GetKeyboardDevice().HasFocus(); }

std::int32_t CDirectInput::OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    if (!m_HasDevice)
        return 0;
    CKeyboardDevice& keyboard = GetKeyboardDevice();
    switch (message) {
    case kMessageKeyDown:
    case kMessageKeyUp:
        keyboard.OnKey(static_cast<int>(wParam), message == kMessageKeyDown);
        break;
    case kMessageSetFocus:
        keyboard.OnFocusGained();
        break;
    case kMessageKillFocus:
        keyboard.OnFocusLost();
        break;
    case kMessageActivateApp:
        // Only a nonzero wParam retries Acquire, and only while the keyboard is not already
        // acquired.
        if (wParam != 0 && !m_Acquired)
            m_Acquired = Acquire();
        break;
    default:
        break;
    }
    return 0;
}

int CDirectInput::GetKeyState()
{
    if (!m_HasDevice)
        return 1;
    // The buffers are switched before the read so that the last frame's bytes stay in
    // PreviousBuffer for IsPush to compare against.
    SwitchBuffer();
    KeyBuffer& keys = CurrentBuffer();
    if (!m_Acquired)
        m_Acquired = Acquire();
    // Focus lost (before or during the read): the buffer reads as if no key were held.
    if (!m_Acquired || !GetKeyboardDevice().Read(std::span<std::uint8_t, kKeyCount>(keys))) {
        // The cleared buffer makes every IsPress false. Leaving m_Acquired false makes the next
        // GetKeyState ask for focus again.
        keys.fill(0);
        m_Acquired = false;
        return 1;
    }
    return 0;
}

// Only bit 7 counts here, so a byte with other bits set but bit 7 clear reads as released.
bool CDirectInput::IsPress(int key) { return IsKey(key) && (CurrentBuffer()[key] & 0x80) != 0; }

bool CDirectInput::IsPush(int key)
{
    return IsKey(key) && (CurrentBuffer()[key] & 0x80) != 0 && (PreviousBuffer()[key] & 0x80) == 0;
}
