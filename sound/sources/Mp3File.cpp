/*
 * Opens an MPEG audio file on disk and skips an ID3v2 tag at its start. It parses the first frame
 * header and builds an MPEG layer-3 format record from it, and it notes a 128-byte "TAG" record at
 * the end. After Open the file stays open, and Read, Seek and Rewind keep m_Unread equal to the
 * sound bytes left between the file's position and the data end. ReadExact and Read run the test
 * hook before each disk read.
 */
#include "sound/sources/Mp3File.h"

#include <algorithm>
#include <cerrno>

#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"

namespace {

// kbit/s by bit-rate code (1..14); codes 0 (free) and 15 (bad) give 0.
constexpr int kMpeg1Kbps[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // layer 1
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // layer 2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // layer 3
};
constexpr int kMpeg2Kbps[2][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // layer 1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // layers 2, 3
};
constexpr std::uint32_t kMpeg1Rates[3] = {44100, 48000, 32000};
constexpr std::uint32_t kMpeg2Rates[3] = {22050, 24000, 16000};

// The size of the "TAG" record at a file's end; a file must also be larger than this to be opened.
constexpr std::uint64_t kTagRecordBytes = 128;

}  // namespace

bool ParseMp3FrameHeader(const std::uint8_t header[4], Mp3FrameHeader& out)
{
    out = {};
    // Only the first byte and the top five bits of the second are checked. No other field makes
    // the header fail, so reserved codes come back as layer 4 or rate 0.
    if (header[0] != 0xFF || (header[1] & 0xF8) == 0)
        return false;
    // For example, header FF FB 90 64 gives layer code 1, so layer 3. Bit 3 of 0xFB is set, so it
    // is MPEG-1. Bit-rate code 9 gives 128 kbit/s, rate code 0 gives 44100, and channel bits 01
    // give 2 channels.
    out.layer = 4 - ((header[1] >> 1) & 3);
    out.mpeg2 = (header[1] & 0x08) == 0;
    const int rateCode = (header[2] >> 2) & 3;
    const int kbpsCode = header[2] >> 4;
    if (out.layer <= 3) {
        out.kbps = out.mpeg2 ? kMpeg2Kbps[out.layer == 1 ? 0 : 1][kbpsCode] : kMpeg1Kbps[out.layer - 1][kbpsCode];
    }
    if (rateCode < 3)
        out.rate = out.mpeg2 ? kMpeg2Rates[rateCode] : kMpeg1Rates[rateCode];
    // Channel-mode code 3 is one channel; every other code counts as 2.
    out.channels = (header[3] >> 6) == 3 ? 1 : 2;
    return true;
}

std::uint32_t Id3TagLength(const std::uint8_t header[10])
{
    // Four 7-bit bytes with their high bits dropped: size bytes 00 00 02 01 give 2 × 128 + 1 =
    // 257, and 267 with the 10-byte header.
    const std::uint32_t size = ((header[6] & 0x7F) << 21) | ((header[7] & 0x7F) << 14) | ((header[8] & 0x7F) << 7) |
                               (header[9] & 0x7F);
    // A 10-byte footer is counted only from version 4 on, and only when flag bit 0x10 is set.
    const bool footer = header[3] >= 4 && (header[5] & 0x10) != 0;
    return size + (footer ? 20 : 10);
}

bool rvMp3File::Close()
{
    const bool wasOpen = m_Open;
    m_Open = false;
    m_File.reset();
    return wasOpen;
}

bool rvMp3File::Refuse()
{
    m_File.reset();
    return false;
}

bool rvMp3File::ReadExact(void* buffer, std::size_t count)
{
    RunSoundFileReadHook();
    return m_File->ReadExact(buffer, count);
}

bool rvMp3File::Open(const std::string& name)
{
    Close();
    m_HasTag = false;
    m_File = HostFile::OpenRead(MakeFullPath(name));
    std::uint64_t fileSize = 0;
    if (!m_File || !m_File->Size(fileSize))
        return Refuse();
    // m_Unread starts at the whole file and shrinks as the tag, the trailer and the frame header
    // are taken off.
    m_Unread = static_cast<std::int64_t>(fileSize);
    m_DataOffset = 0;
    if (fileSize <= kTagRecordBytes)
        return Refuse();

    std::uint8_t head[10];
    if (!ReadExact(head, sizeof head)) {
        g_ErrorLog.Write("rvMp3Fileでファイル読み込みに失敗");
        return Refuse();
    }
    // Without a tag, the first 4 of these 10 bytes are the frame header. A file starting with 'I'
    // that is not "ID3" is refused.
    if (head[0] == 'I') {
        if (head[1] != 'D' || head[2] != '3')
            return Refuse();
        const std::uint64_t tag = Id3TagLength(head);
        if (tag + kTagRecordBytes >= fileSize)
            return Refuse();  // no audio after the tag
        // After a tag, the frame header is read again from the tag's end.
        if (!m_File->Seek(tag) || !ReadExact(head, 4)) {
            g_ErrorLog.Write("rvMp3Fileでファイル読み込みに失敗");
            return Refuse();
        }
        m_Unread -= static_cast<std::int64_t>(tag);
        m_DataOffset += tag;
    }

    Mp3FrameHeader frame;
    if (!ParseMp3FrameHeader(head, frame))
        return Refuse();
    if (frame.layer == 4) {
        g_ErrorLog.Write("rvMp3File::Open MP3が無効なレイヤ");
        return Refuse();
    }
    if (frame.rate == 0)
        return Refuse();

    // Every layer is described as layer 3.
    m_Format = {};
    m_Format.wfx.wFormatTag = kWaveFormatMpegLayer3;
    m_Format.wfx.nChannels = static_cast<std::uint16_t>(frame.channels);
    m_Format.wfx.nSamplesPerSec = frame.rate;
    m_Format.wfx.nAvgBytesPerSec = static_cast<std::uint32_t>(frame.kbps) * 1000 / 8;
    m_Format.wfx.nBlockAlign = 1;
    m_Format.wfx.wBitsPerSample = 0;
    m_Format.wfx.cbSize = 12;
    m_Format.wID = 1;
    m_Format.fdwFlags = 2;
    // Bytes of one frame: 128 kbit/s at 44100 Hz gives 128 × 144000 / 44100 = 417, and the same
    // frame gives an nAvgBytesPerSec of 16000.
    m_Format.nBlockSize = static_cast<std::uint16_t>(static_cast<std::uint32_t>(frame.kbps) * 144000 / frame.rate);
    m_Format.nFramesPerBlock = 1;
    m_Format.nCodecDelay = 1393;

    std::uint8_t trailer[3];
    if (!m_File->Seek(fileSize - kTagRecordBytes) || !ReadExact(trailer, sizeof trailer))
        return Refuse();
    if (trailer[0] == 'T' && trailer[1] == 'A' && trailer[2] == 'G') {
        m_HasTag = true;
        m_Unread -= static_cast<std::int64_t>(kTagRecordBytes);
    }

    // The data starts after the 4-byte frame header. For example, a 10000-byte file with a
    // 267-byte tag and a trailer gives m_DataOffset 271 and m_DataSize 10000 − 267 − 128 − 4 =
    // 9601.
    m_Unread -= 4;
    m_DataOffset += 4;
    m_DataSize = static_cast<std::uint32_t>(std::clamp<std::int64_t>(m_Unread, 0, 0xFFFFFFFF));
    m_Unread = m_DataSize;
    // The trailer check left the file near its end, so the position goes back to the data start
    // before any Read.
    if (!m_File->Seek(m_DataOffset))
        return Refuse();
    m_Open = true;
    return true;
}

std::uint32_t rvMp3File::Read(void* buffer, std::uint32_t count)
{
    if (!m_Open)
        return 0;
    // Never asks for more than the bytes left, so reads stop before the trailer.
    const std::uint32_t ask = static_cast<std::uint32_t>(std::min<std::int64_t>(count, std::max<std::int64_t>(m_Unread, 0)));
    RunSoundFileReadHook();
    const std::int64_t got = m_File->Read(buffer, ask);
    // A failed read leaves m_Unread unchanged.
    if (got < 0) {
        g_ErrorLog.Printf("rvMp3File::readでファイル読み込みに失敗.%x", errno);
        return 0;
    }
    m_Unread -= got;
    return static_cast<std::uint32_t>(got);
}

int rvMp3File::Rewind()
{
    if (!m_Open)
        return -1;
    m_File->Seek(m_DataOffset);
    m_Unread = m_DataSize;
    return 0;
}

std::int64_t rvMp3File::Seek(std::int64_t distance)
{
    if (!m_Open)
        return -1;
    const std::int64_t start = static_cast<std::int64_t>(m_DataOffset);
    const std::int64_t to = std::clamp<std::int64_t>(static_cast<std::int64_t>(m_File->Tell()) + distance, start,
                                                     start + m_DataSize);
    // With distance 0 the file is not moved, but m_Unread is still recomputed from the clamped
    // position.
    if (distance != 0)
        m_File->Seek(static_cast<std::uint64_t>(to));
    m_Unread = start + m_DataSize - to;
    // Returns an offset in the file, not one counted from the data start.
    return to;
}

std::int64_t rvMp3File::GetPosition()
{
    if (!m_Open)
        return -1;
    return static_cast<std::int64_t>(m_File->Tell()) - static_cast<std::int64_t>(m_DataOffset);
}

const WAVEFORMATEX* rvMp3File::GetFormat()
{
    return m_Open ? &m_Format.wfx : nullptr;
}

std::uint32_t rvMp3File::GetFormatSize()
{
    // The full 30-byte layer-3 record.
    return m_Open ? sizeof m_Format : 0;
}
