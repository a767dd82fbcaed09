#pragma once
// An MPEG audio file read from disk piece by piece (the named disk file only: MP3 files in
// pack archives are not opened). The sound data runs from 4 bytes after the first frame
// header's first byte (past an ID3v2 tag) to the end of the file, less a 128-byte ID3v1
// "TAG" record at the end; the format record is built from the first frame header.
#include <memory>

#include "platform/fs/HostFile.h"
#include "sound/sources/SoundFileSource.h"

#pragma pack(push, 1)
struct MPEGLAYER3WAVEFORMAT {
    WAVEFORMATEX wfx;
    std::uint16_t wID;              // 1: MPEG
    std::uint32_t fdwFlags;         // 2: padding off
    std::uint16_t nBlockSize;       // bytes of one frame
    std::uint16_t nFramesPerBlock;
    std::uint16_t nCodecDelay;
};
#pragma pack(pop)
static_assert(sizeof(MPEGLAYER3WAVEFORMAT) == 30, "the MPEG layer-3 format record is 30 bytes");

class rvMp3File : public CSoundFileSource {
public:
    ~rvMp3File() override { rvMp3File::Close(); }

    bool Close() override;
    bool Open(const std::string& name) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    int Rewind() override;
    std::int64_t Seek(std::int64_t distance) override;
    std::int64_t GetPosition() override;
    const WAVEFORMATEX* GetFormat() override;
    std::uint32_t GetFormatSize() override;
    std::uint32_t GetSize() override { return m_DataSize; }

    bool HasTagTrailer() const { return m_HasTag; }

private:
    bool Refuse();
    bool ReadExact(void* buffer, std::size_t count);

    bool m_Open = false;
    bool m_HasTag = false;   // the file ends in a 128-byte "TAG" record
    std::unique_ptr<HostFile> m_File;
    MPEGLAYER3WAVEFORMAT m_Format {};
    std::int64_t m_Unread = 0;       // bytes of sound data still unread
    std::uint32_t m_DataSize = 0;
    std::uint64_t m_DataOffset = 0;  // offset of the sound data in the file
};

// The parts of an MPEG audio frame header (4 bytes) that the format record is made from.
struct Mp3FrameHeader {
    int layer = 0;            // 1..3; 4 is the reserved code
    bool mpeg2 = false;       // the low sampling frequencies
    int kbps = 0;             // 0: free or bad bit-rate code
    std::uint32_t rate = 0;   // 0: the reserved rate code
    int channels = 0;
};
// False when the bytes are no frame header at all (no sync).
bool ParseMp3FrameHeader(const std::uint8_t header[4], Mp3FrameHeader& out);
// The size of an ID3v2 tag from its 10-byte header (header and footer included).
std::uint32_t Id3TagLength(const std::uint8_t header[10]);
