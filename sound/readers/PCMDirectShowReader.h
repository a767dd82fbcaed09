#pragma once
// Any disk file whose primary audio stream the media framework (libavformat) can decode,
// handed out as 16-bit PCM with 1 or 2 channels. Pack archives are not looked in. Loops by
// going back to the start when the stream ends; has no loop range.
#include <memory>

#include "platform/codec/MediaAudioReader.h"
#include "sound/readers/PCMReader.h"

class CPCMDirectShowReader : public CPCMReader {
public:
    bool Open(const char* name) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    int GetLength() override;
    int GetCurrentPos() override;
    bool SetCurrentPos(std::uint32_t bytes) override;
    bool SetLoop(bool loop) override;
    void SetLoopRange(std::int32_t, std::int32_t) override {}
    const WAVEFORMATEX* GetFormat() override { return m_Stream ? &m_Stream->Format() : nullptr; }
    std::uint32_t GetPCMLength() override;
    std::uint32_t SecondsToBytes(std::uint32_t seconds) override;
    std::uint32_t MillisecondsToBytes(std::uint32_t ms) override;
    std::uint32_t BytesToMilliseconds(std::uint32_t bytes) override;

private:
    std::unique_ptr<MediaAudioReader> m_Stream;
    bool m_Loop = true;
};
