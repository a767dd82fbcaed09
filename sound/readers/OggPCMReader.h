#pragma once
// Ogg Vorbis through libvorbisfile, decoded from the whole file image in memory (disk
// folders, pack archives and memory names alike), a chained file one link at a time
// (OggChain.h). Delivers 16-bit PCM with the first link's channels and rate.
#include "foundation/files/DataFile.h"
#include "sound/readers/OggChain.h"
#include "sound/readers/PCMReader.h"

class COggPCMReader : public CLoopingPCMReader {
public:
    COggPCMReader() : CLoopingPCMReader(false) {}
    ~COggPCMReader() override = default;

    // False for what is no Ogg Vorbis file, and when the calling thread's end is asked while
    // the file is read or its links are counted.
    bool Open(const char* name) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    int GetLength() override;
    int GetCurrentPos() override;
    bool SetCurrentPos(std::uint32_t bytes) override;
    const WAVEFORMATEX* GetFormat() override;
    std::uint32_t GetPCMLength() override;
    std::uint32_t SecondsToBytes(std::uint32_t seconds) override;
    std::uint32_t MillisecondsToBytes(std::uint32_t ms) override;
    std::uint32_t BytesToMilliseconds(std::uint32_t bytes) override;

    // The links of the file (1 for a file that is not chained; 0 when none is open).
    std::size_t LinkCount() const { return m_Chain.LinkCount(); }

private:
    std::uint32_t Fill(std::uint8_t* dest, std::uint32_t count) override;
    void SeekFrame(std::uint32_t frame) override;
    void Reset();
    bool IsOpen() const { return m_Chain.IsOpen(); }

    WAVEFORMATEX m_Format {};
    CDataFile m_File;   // the image the chain reads (declared first: it outlives the chain)
    COggChain m_Chain;
};
