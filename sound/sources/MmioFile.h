#pragma once
// A RIFF WAVE file read whole into memory through the file layer (disk folders, pack
// archives, memory names): its "fmt " record and the bytes of its "data" chunk. Chunk sizes
// that claim more than the file holds are cut to the file.
#include <vector>

#include "foundation/files/DataFile.h"
#include "sound/sources/SoundFileSource.h"

class rvMmioFile : public CSoundFileSource {
public:
    ~rvMmioFile() override { rvMmioFile::Close(); }

    bool Close() override;
    bool Open(const std::string& name) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    int Rewind() override;
    std::int64_t Seek(std::int64_t distance) override;
    std::int64_t GetPosition() override;
    const WAVEFORMATEX* GetFormat() override;
    std::uint32_t GetFormatSize() override;
    std::uint32_t GetSize() override { return m_DataSize; }

private:
    std::string m_FileName;
    bool m_Open = false;
    std::uint32_t m_DataSize = 0;
    std::vector<std::uint8_t> m_Format;  // at least 18 bytes, zero-filled past the chunk
    std::uint32_t m_DataStart = 0;       // offset of the data chunk's first byte in the image
    std::uint32_t m_Position = 0;        // offset in the image
    CDataFile m_File;
};
