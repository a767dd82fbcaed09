/*
 * Checks a WAVE format record and picks the converter by its tag: MPEG audio goes to libmpg123,
 * and any other tag goes to libavcodec with the record rebuilt.
 */
#include "platform/codec/PcmConverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

int PcmConverter::Open(const std::uint8_t* format, std::size_t size, std::unique_ptr<PcmConverter>& out)
{
    out.reset();
    if (!format || size < 16)
        return kNoCodec;
    // The record with its codec data, cbSize cut to the bytes that really follow.
    WAVEFORMATEX record {};
    std::memcpy(&record, format, std::min(size, sizeof record));
    const std::size_t follows = size > sizeof record ? size - sizeof record : 0;
    // With size 20 and an 18-byte record, 2 bytes follow, so a claimed cbSize of 10 becomes 2; a
    // record shorter than 18 bytes gets 0.
    record.cbSize = static_cast<std::uint16_t>(std::min<std::size_t>(size < sizeof record ? 0 : record.cbSize, follows));
    // Plain PCM needs no conversion.
    if (record.wFormatTag == kWaveFormatPcm || record.nChannels == 0 || record.nSamplesPerSec == 0)
        return kNoCodec;
    if (record.wFormatTag == kWaveFormatMpegLayer3 || record.wFormatTag == kWaveFormatMpeg)
        return OpenMp3Converter(record, out);
    std::vector<std::uint8_t> whole(sizeof record + record.cbSize);
    std::memcpy(whole.data(), &record, sizeof record);
    std::memcpy(whole.data() + sizeof record, format + sizeof record, record.cbSize);
    return OpenAvCodecConverter(whole.data(), whole.size(), out);
}
