#pragma once
// A sound held whole in one device buffer, loaded through a PCM reader. Sounds loaded from
// the same name share one copy of the data; each has its own position, volume, frequency
// and loop flag. Every living CSound is in a process-wide registry. Primary thread only.
//
// Static sounds keep playing while another program has the focus (as the streams do).
#include <memory>
#include <string>

#include "platform/audio/SoundMixer.h"
#include "sound/common/RingPtr.h"
#include "sound/device/SoundPlayer.h"
#include "sound/readers/PCMReaderFactory.h"

class CSound : public ISoundPlayer {
public:
    CSound();
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    int Open(const char* name) override;
    int Close() override;
    int Play() override;
    int Replay() override;
    int Stop() override;
    int Pause() override;
    bool IsPlay() override;
    bool IsLoopPlay() override { return m_Loop; }
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override { return m_Length; }
    int SetVolume(int volume) override;
    int GetVolume() override;

    // 0 success (also for an empty name, which only empties the sound); 1 no device, no
    // reader, a failed duplication, or the calling thread's end asked while the sound was
    // opened or decoded (platform/runtime/ThreadEndCheck.h); 7 buffer not created.
    virtual int Load(const std::string& name);
    // Stops (with the stop fade) and empties; 0.
    virtual int Release();
    // Buffers are never lost here: 0 with a buffer, 1 without.
    virtual int Restore();
    // Hz; -1 without buffer.
    virtual int GetFrequency();
    // 0 (the file's own rate) or 100 ... 100000: 0 done, 2 refused; 1 without buffer.
    virtual int SetFrequency(int hz);
    virtual void SetReaderFactory(const CRingPtr<CPCMReaderFactory>& factory);
    virtual CRingPtr<CPCMReaderFactory> GetReaderFactory();

    static void ReleaseAll();
    static void RestoreAll();
    static void SetVolumeAll(int volume);

    const std::string& GetName() const { return m_Name; }

private:
    std::unique_ptr<SoundBuffer> m_Buffer;
    std::string m_Name;
    int m_PauseCount = 0;
    bool m_Loop = false;
    std::uint32_t m_BytesPerSec = 0;
    int m_Length = 0;   // milliseconds
    CRingPtr<CPCMReaderFactory> m_Factory;
};
