#pragma once
// WAVE files whose data is already PCM, handed out unchanged (the data size cut to whole
// frames). Other formats are left to the next reader kind without a log line.
#include <memory>

#include "sound/readers/PCMReader.h"
#include "sound/sources/SoundFileSource.h"

class CrvRawWave : public CLoopingPCMReader {
public:
    CrvRawWave() : CLoopingPCMReader(true) {}
    bool Open(const char* name) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    int GetLength() override;
    int GetCurrentPos() override;
    bool SetCurrentPos(std::uint32_t bytes) override;
    const WAVEFORMATEX* GetFormat() override { return m_Format; }
    std::uint32_t GetPCMLength() override;
    std::uint32_t SecondsToBytes(std::uint32_t seconds) override;
    std::uint32_t MillisecondsToBytes(std::uint32_t ms) override;
    std::uint32_t BytesToMilliseconds(std::uint32_t bytes) override;

private:
    std::uint32_t Fill(std::uint8_t* dest, std::uint32_t count) override;
    void SeekFrame(std::uint32_t frame) override;

    const WAVEFORMATEX* m_Format = nullptr;   // the source's record
    std::unique_ptr<CSoundFileSource> m_Source;
    std::int64_t m_SourcePos = 0;    // the source's position in its data, in bytes
};
