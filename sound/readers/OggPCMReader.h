#pragma once
// Ogg Vorbis through libvorbisfile, decoded from the whole file image in memory (disk
// folders, pack archives and memory names alike). Delivers 16-bit PCM with the stream's
// channels and rate. Only seekable streams are taken.
#include <memory>

#include "foundation/files/DataFile.h"
#include "sound/readers/PCMReader.h"

struct OggVorbis_File;

class COggPCMReader : public CLoopingPCMReader {
public:
    COggPCMReader();
    ~COggPCMReader() override;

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

    // The memory callbacks' state (file image and read position).
    std::size_t CallbackRead(void* dest, std::size_t size, std::size_t count);
    int CallbackSeek(std::int64_t offset, int whence);
    int CallbackClose();
    long CallbackTell() const { return static_cast<long>(m_ReadPos); }

private:
    std::uint32_t Fill(std::uint8_t* dest, std::uint32_t count) override;
    void SeekFrame(std::uint32_t frame) override;
    void Reset();
    bool IsOpen() const { return m_Open; }

    WAVEFORMATEX m_Format {};
    std::unique_ptr<OggVorbis_File> m_Vorbis;
    bool m_Open = false;          // m_Vorbis holds an opened stream
    int m_BitStream = 0;
    CDataFile m_File;
    std::uint32_t m_ReadPos = 0;  // the callbacks' position in the image
};
