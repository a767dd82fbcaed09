#pragma once
// A disk that hangs under a media file: its first read does what the test gives, then does not
// return (the engine clock going on meanwhile, so that the game's end watch looks) until its
// thread is told to stop, or mostMs milliseconds at most. It never hangs the game's own thread.
#include "platform/clock/FakeClock.h"
#include "platform/codec/MediaInput.h"
#include "platform/runtime/ThreadEndCheck.h"

#include <atomic>
#include <functional>
#include <thread>

#include <unistd.h>

class CHangingDisk {
public:
    CHangingDisk(FakeClock& clock, std::function<void()> atFirstRead, int mostMs)
    {
        SetMediaReadHook([this, &clock, atFirstRead = std::move(atFirstRead), mostMs](std::size_t) {
            if (++m_Reads == 1) {
                m_OnGameThread = std::this_thread::get_id() == m_GameThread;
                atFirstRead();
                for (int i = 0; i < mostMs && !m_OnGameThread && !IsThreadEndAsked(); ++i) {
                    clock.Advance(10);
                    ::usleep(1000);
                }
                m_Released = IsThreadEndAsked();
            }
            return true;
        });
    }
    ~CHangingDisk() { SetMediaReadHook({}); }
    CHangingDisk(const CHangingDisk&) = delete;
    CHangingDisk& operator=(const CHangingDisk&) = delete;

    std::atomic<int> m_Reads {0};
    std::atomic<bool> m_OnGameThread {false};
    std::atomic<bool> m_Released {false};  // its thread was told to stop

private:
    const std::thread::id m_GameThread = std::this_thread::get_id();
};
