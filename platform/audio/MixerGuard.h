#pragma once
// Internal to platform/audio.
#include <mutex>

#include "platform/audio/SoundMixer.h"

// Takes the mixer lock and, for the null output, moves the mixer on to the clock's now.
// Source frames that the move owes are rendered after the lock is released.
class SoundMixer::Guard {
public:
    explicit Guard(SoundMixer& mixer) : m_Mixer(mixer), m_Lock(mixer.m_Lock) { mixer.PumpLocked(); }
    ~Guard()
    {
        const std::uint64_t owed = m_Mixer.m_SourceFramesOwed;
        m_Mixer.m_SourceFramesOwed = 0;
        m_Lock.unlock();
        if (owed > 0)
            m_Mixer.SkipSources(owed);
    }

private:
    SoundMixer& m_Mixer;
    std::unique_lock<std::mutex> m_Lock;
};
