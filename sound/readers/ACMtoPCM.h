#pragma once
// Compressed WAVE data and MP3 files converted to 16-bit PCM by a codec (libmpg123 for MPEG
// audio, libavcodec for the rest), read through a file source. Sizes follow the codec
// manager's rule: output bytes go by the output format's rate and block align, source bytes
// by the source's average bytes per second. The length comes from a scan of the whole data
// when the file is opened, in pieces of kScanPiece with a look at the calling thread's end
// check between them (platform/runtime/ThreadEndCheck.h): an end asked meanwhile fails the open.
//
// A stream that does not loop never runs dry: past its end every Read hands out silence.
#include <memory>
#include <vector>

#include "platform/codec/PcmConverter.h"
#include "sound/readers/PCMReader.h"
#include "sound/sources/SoundFileSource.h"

class rvACMtoPCM : public CPCMReader {
public:
    static constexpr std::uint32_t kScanPiece = 64 * 1024;

    bool Open(const char* name) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    int GetLength() override;
    int GetCurrentPos() override;
    bool SetCurrentPos(std::uint32_t bytes) override;
    bool SetLoop(bool loop) override;
    void SetLoopRange(std::int32_t, std::int32_t) override {}
    const WAVEFORMATEX* GetFormat() override { return m_Source ? &m_Output : nullptr; }
    std::uint32_t GetPCMLength() override { return m_PCMLength; }
    std::uint32_t SecondsToBytes(std::uint32_t seconds) override;
    std::uint32_t MillisecondsToBytes(std::uint32_t ms) override;
    std::uint32_t BytesToMilliseconds(std::uint32_t bytes) override;

    // Output bytes for source bytes and source bytes for output bytes; -1 when the formats
    // cannot tell (an average of 0).
    std::int64_t SourceToOutputBytes(std::uint64_t source) const;
    std::int64_t OutputToSourceBytes(std::uint64_t output) const;
    std::uint32_t GetBlockSize() const { return m_BlockSize; }

private:
    // Converts source data into dest: until cap bytes are there (fillAll) or until some are.
    // Nothing produced gives cap bytes of silence. -1 when the size query fails.
    std::int64_t Produce(std::uint8_t* dest, std::uint32_t cap, bool fillAll);
    std::uint32_t TakePending(std::uint8_t* dest, std::uint32_t count);
    // False when the thread's end was asked before the scan was through.
    bool ScanLength();

    const WAVEFORMATEX* m_SourceFormat = nullptr;   // the source's record
    WAVEFORMATEX m_Output {};
    std::unique_ptr<PcmConverter> m_Converter;
    std::vector<std::uint8_t> m_Block;       // one converted block for small requests
    std::uint32_t m_Pending = 0;             // bytes of m_Block not handed out yet
    std::uint32_t m_PendingOffset = 0;
    std::uint32_t m_BlockSize = 0;           // output bytes of one source block (0: unknown)
    std::vector<std::uint8_t> m_SourceBytes;
    std::unique_ptr<CSoundFileSource> m_Source;
    bool m_Loop = true;
    std::uint32_t m_PCMLength = 0;
};
