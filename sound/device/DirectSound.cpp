/*
 * Keeps the process's one sound device under g_HolderLock: the first AcquireDirectSound makes it,
 * and the last ReleaseDirectSound deletes it.
 */
#include "sound/device/DirectSound.h"

#include <mutex>

#include "foundation/log/ErrorLog.h"
#include "sound/device/Sound.h"

namespace {

std::mutex g_HolderLock;
std::unique_ptr<CDirectSound> g_Device;
int g_Uses = 0;

}  // namespace

CDirectSound::CDirectSound()
{
    Initialize();
}

CDirectSound::~CDirectSound()
{
    ReleaseDevice();
}

void CDirectSound::ReleaseDevice()
{
    if (!m_Output)
        return;
    // The buffers live on this output's mixer, so every sound is emptied before the output goes.
    CSound::ReleaseAll();
    m_Output.reset();
}

int CDirectSound::Initialize()
{
    ReleaseDevice();
    std::string failure;
    m_Output = OpenSoundOutput(&failure);
    if (!failure.empty())
        g_ErrorLog.Printf("CDirectSound::Initializeに失敗 (%s)", failure.c_str());
    // Gives 0 even when a failure was logged.
    return 0;
}

CDirectSound* AcquireDirectSound()
{
    std::lock_guard lock(g_HolderLock);
    if (g_Uses++ == 0)
        g_Device = std::make_unique<CDirectSound>();
    return g_Device.get();
}

void ReleaseDirectSound()
{
    std::unique_ptr<CDirectSound> last;
    {
        std::lock_guard lock(g_HolderLock);
        // The check keeps an unmatched release from driving the count below zero.
        if (g_Uses > 0 && --g_Uses == 0)
            last = std::move(g_Device);
    }
    // Deleted outside the lock: releasing the device empties every sound.
}

CDirectSound* GetDirectSound()
{
    std::lock_guard lock(g_HolderLock);
    return g_Device.get();
}
