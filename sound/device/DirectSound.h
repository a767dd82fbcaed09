#pragma once
// The one sound device of the process: a software mixer on the system's audio output (the
// null output when none opens, so buffers are always made and games run silent). Made by
// the first sound object and dropped with the last (AcquireDirectSound/ReleaseDirectSound,
// primary thread). Worker threads only create their buffers on it.
#include <memory>

#include "platform/audio/SoundOutput.h"

class CDirectSound {
public:
    CDirectSound();
    ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    // Opens the output: 0. When the system output does not open, logs
    // "CDirectSound::Initializeに失敗" and goes on with the null output.
    int Initialize();
    // The mixer the buffers play on (null before Initialize).
    SoundMixer* GetMixer() { return m_Output ? &m_Output->Mixer() : nullptr; }

private:
    void ReleaseDevice();

    std::unique_ptr<SoundOutput> m_Output;
};

// Adds a use of the device, making it on the first; returns it.
CDirectSound* AcquireDirectSound();
// Drops a use; the last deletes the device.
void ReleaseDirectSound();
// The device while it has uses (null otherwise).
CDirectSound* GetDirectSound();
