#pragma once
// The codec manager's part: compressed WAVE data (any format tag a decoder exists for) and
// MPEG audio turned into 16-bit PCM, fed in pieces of source bytes. MPEG audio (tags 0x50 and
// 0x55) goes to libmpg123, every other tag to libavcodec.
//
// A converter takes all source bytes it is given and keeps what it decoded beyond the room
// of the caller's buffer for the next call, so no source byte is ever given back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/WaveFormat.h"

class PcmConverter {
public:
    enum OpenResult : int {
        kOpened = 0,
        kNoCodec = 1,       // no decoder for the format tag
        kCodecRefused = 2,  // the decoder exists but refused the format's parameters
    };
    // format: the source's format record, size bytes (its codec data after the 18 bytes;
    // cbSize larger than what follows is cut to it).
    static int Open(const std::uint8_t* format, std::size_t size, std::unique_ptr<PcmConverter>& out);

    virtual ~PcmConverter() = default;

    // 16-bit PCM with the source's rate and 1 or 2 channels.
    virtual const WAVEFORMATEX& OutputFormat() const = 0;
    // Feeds count source bytes and hands out up to capacity bytes (whole frames) of PCM.
    virtual std::uint32_t Convert(const void* source, std::uint32_t count, void* dest, std::uint32_t capacity) = 0;
    // Forgets buffered input and output (the source is about to move).
    virtual void Reset() = 0;

    // The length scan, on a decoding state of its own: feed the whole data piece by piece,
    // then ScanFrames gives the frames it decodes to and readies a new scan.
    virtual void ScanFeed(const void* source, std::uint32_t count) = 0;
    virtual std::uint64_t ScanFrames() = 0;
};

// The two kinds (PcmConverter::Open picks by tag).
int OpenMp3Converter(const WAVEFORMATEX& format, std::unique_ptr<PcmConverter>& out);
int OpenAvCodecConverter(const std::uint8_t* format, std::size_t size, std::unique_ptr<PcmConverter>& out);
