/*
 * Reads a whole file through CDataFile into an image. It then finds the first top-level RIFF chunk
 * of form "WAVE", the "fmt " chunk inside it and the "data" chunk after that. Read, Seek and
 * Rewind move m_Position over the data chunk's bytes in that image. The format record is copied
 * out, while the sound bytes stay in the image held by m_File until Close.
 */
#include "sound/sources/MmioFile.h"

#include <algorithm>
#include <cstring>

#include "foundation/log/ErrorLog.h"

namespace {

struct Chunk {
    std::uint32_t data = 0;  // offset of its first data byte
    std::uint32_t size = 0;  // data bytes, cut to the enclosing span
};

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Little-endian, as RIFF stores its sizes; the top byte is cast so that the shift by 24 stays
    // unsigned.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Looks for a chunk with the id between from and end (chunks start on even offsets).
bool FindChunk(const std::uint8_t* image, std::uint32_t from, std::uint32_t end, const char* id, Chunk& found)
{
    std::uint32_t at = from;
    // Each step needs the 8-byte id and size header to fit before end; the end >= 8 test keeps end
    // - 8 from wrapping.
    while (end >= 8 && at <= end - 8) {
        const std::uint32_t claimed = ReadU32(image + at + 4);
        const std::uint32_t data = at + 8;
        // A size that claims more than the span is cut: a chunk at 12 in a 40-byte span that
        // claims 100 bytes gets 20.
        const std::uint32_t size = std::min(claimed, end - data);
        if (std::memcmp(image + at, id, 4) == 0) {
            found = {data, size};
            return true;
        }
        // Odd sizes take one pad byte: data at 20 with size 17 puts the next chunk at 38. The sum
        // is done in 64 bits so that it cannot wrap before the end test.
        const std::uint64_t next = static_cast<std::uint64_t>(data) + size + (size & 1);
        if (next > end)
            break;
        at = static_cast<std::uint32_t>(next);
    }
    return false;
}

}  // namespace

bool rvMmioFile::Close()
{
    const bool wasOpen = m_Open;
    m_Open = false;
    m_Format.clear();
    m_DataSize = m_DataStart = m_Position = 0;
    m_File.Close();
    return wasOpen;
}

bool rvMmioFile::Open(const std::string& name)
{
    Close();
    m_FileName = name;
    // A sound file can be of any size: its read stops when the play or the stream ends.
    m_File.SetEndAnswering(true);
    // A nonzero result from the file read is a failure.
    if (m_File.Read(name) != 0) {
        g_ErrorLog.Write("rvMmioFile::open " + name + "のファイル読み込み時のエラー");
        return false;
    }
    const std::uint8_t* image = m_File.GetMemory();
    const std::uint32_t size = m_File.GetSize();

    // The RIFF chunk of form "WAVE" (not logged: the file is just not a WAVE file).
    Chunk riff;
    std::uint32_t from = 0;
    bool wave = false;
    while (FindChunk(image, from, size, "RIFF", riff)) {
        if (riff.size >= 4 && std::memcmp(image + riff.data, "WAVE", 4) == 0) {
            wave = true;
            break;
        }
        // A RIFF chunk of another form is skipped whole, pad byte included, and the search goes on
        // after it.
        from = riff.data + riff.size + (riff.size & 1);
    }
    if (!wave) {
        m_File.Close();
        return false;
    }
    const std::uint32_t riffEnd = riff.data + riff.size;

    Chunk fmt;
    // The search starts 4 bytes into the RIFF data, past the form type.
    if (!FindChunk(image, riff.data + 4, riffEnd, "fmt ", fmt)) {
        g_ErrorLog.Write("CSound::LoadWaveFile : fmtチャンクが指定できない");
        m_File.Close();
        return false;
    }
    // The record is at least a WAVEFORMATEX and zero-filled, so a 16-byte PCM fmt chunk reads
    // cbSize as 0.
    m_Format.assign(std::max<std::size_t>(fmt.size, sizeof(WAVEFORMATEX)), 0);
    std::memcpy(m_Format.data(), image + fmt.data, fmt.size);

    Chunk data;
    // The data chunk is looked for only after the fmt chunk and its pad byte, never before it.
    const std::uint32_t afterFmt = std::min(riffEnd, fmt.data + fmt.size + (fmt.size & 1));
    if (!FindChunk(image, afterFmt, riffEnd, "data", data)) {
        g_ErrorLog.Write("CSound::LoadWaveFile : データチャンクに行けない");
        m_Format.clear();
        m_File.Close();
        return false;
    }
    m_DataStart = m_Position = data.data;
    m_DataSize = data.size;
    m_Open = true;
    return true;
}

std::uint32_t rvMmioFile::Read(void* buffer, std::uint32_t count)
{
    if (!m_Open)
        return 0;
    const std::uint32_t end = m_DataStart + m_DataSize;
    // The inner min keeps a position past the end from wrapping; such a position gives 0 bytes.
    const std::uint32_t n = std::min(count, end - std::min(m_Position, end));
    std::memcpy(buffer, m_File.GetMemory() + m_Position, n);
    m_Position += n;
    return n;
}

int rvMmioFile::Rewind()
{
    if (!m_Open)
        return -1;
    m_Position = m_DataStart;
    return 0;
}

std::int64_t rvMmioFile::Seek(std::int64_t distance)
{
    if (!m_Open)
        return -1;
    // Returns the new offset in the image, not one counted from the data start.
    const std::int64_t to = std::clamp<std::int64_t>(static_cast<std::int64_t>(m_Position) + distance, m_DataStart,
                                                     static_cast<std::int64_t>(m_DataStart) + m_DataSize);
    m_Position = static_cast<std::uint32_t>(to);
    return to;
}

std::int64_t rvMmioFile::GetPosition()
{
    g_ErrorLog.Printf("gcp dwDataPos %d", static_cast<int>(m_DataStart));
    if (!m_Open)
        return -1;
    return static_cast<std::int64_t>(m_Position) - m_DataStart;
}

const WAVEFORMATEX* rvMmioFile::GetFormat()
{
    return m_Open ? reinterpret_cast<const WAVEFORMATEX*>(m_Format.data()) : nullptr;
}

std::uint32_t rvMmioFile::GetFormatSize()
{
    return m_Open ? static_cast<std::uint32_t>(m_Format.size()) : 0;
}
