#pragma once
// A sound that can be loaded by name and started from a start position: the streamed sound
// behind a sound channel.
#include <cstdint>
#include <string>

#include "platform/audio/WaveFormat.h"
#include "sound/common/RingPtr.h"
#include "sound/readers/PCMReaderFactory.h"

class CPlayableSound {
public:
    virtual bool Load(const std::string& name, bool loop) = 0;
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool IsPlay() = 0;
    virtual int GetFrequency() = 0;          // Hz; -1 no buffer
    virtual int SetFrequency(int hz) = 0;    // 0 done, 1 no buffer, 2 refused
    virtual int GetLength() = 0;             // ms
    virtual int GetVolume() = 0;             // hundredths of a decibel
    virtual int SetVolume(int volume) = 0;
    virtual int GetCurrentPos() = 0;         // ms
    virtual const WAVEFORMATEX* GetFormat() = 0;
    virtual ~CPlayableSound() = default;
    virtual int Close() = 0;
    virtual void SetReaderFactory(const CRingPtr<CPCMReaderFactory>& factory) = 0;
    virtual CRingPtr<CPCMReaderFactory> GetReaderFactory() = 0;
    virtual int SetStartPos(int ms) = 0;     // where the next Play starts
    virtual int GetStartPos() = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool IsLoop() = 0;
    virtual void SetLoopRange(std::int32_t startFrame, std::int32_t endFrame) = 0;
    // Stop, with the sound's next kStopFadeMs played out by the mixer on a falling volume
    // (returns at once).
    virtual bool StopWithFade() = 0;
};
