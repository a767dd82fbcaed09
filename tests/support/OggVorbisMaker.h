#pragma once
// Encodes an Ogg Vorbis file with libvorbisenc (the suite links vorbisenc): a 440 Hz sine
// of the given frames, channels and rate; the first silentFrames of them are silent.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline std::string MakeOggVorbis(int channels, long rate, long frames, long silentFrames = 0, int serial = 1)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0)
        return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;
    ogg_packet packet;
    auto flush = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
        }
    };
    {
        ogg_packet head, comm, code;
        vorbis_analysis_headerout(&dsp, &comment, &head, &comm, &code);
        ogg_stream_packetin(&stream, &head);
        ogg_stream_packetin(&stream, &comm);
        ogg_stream_packetin(&stream, &code);
        flush(true);
    }
    const long chunk = 1024;
    for (long done = 0;; done += chunk) {
        const long n = std::max(0L, std::min(chunk, frames - done));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = done + i < silentFrames ? 0.0f : 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * (done + i) / rate));
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0 ends the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flush(false);
            }
        }
        if (n <= 0)
            break;
    }
    flush(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The file's pages with their stream serial number set to serial and their checksums made
// anew; the granule positions of its audio pages (those past 0) moved by shift, as in a stream
// cut out of a longer one, which starts at a granule past its first samples.
inline std::string WithOggSerial(std::string file, std::uint32_t serial, std::int64_t shift = 0)
{
    std::size_t at = 0;
    while (at + 27 <= file.size() && std::memcmp(&file[at], "OggS", 4) == 0) {
        auto* header = reinterpret_cast<unsigned char*>(&file[at]);
        const std::size_t headerBytes = 27u + header[26];
        std::size_t bodyBytes = 0;
        for (int i = 0; i < header[26]; ++i)
            bodyBytes += header[27 + i];
        std::memcpy(header + 14, &serial, 4);
        std::int64_t granule = 0;
        std::memcpy(&granule, header + 6, 8);
        if (granule > 0) {
            granule += shift;
            std::memcpy(header + 6, &granule, 8);
        }
        ogg_page page;
        page.header = header;
        page.header_len = static_cast<long>(headerBytes);
        page.body = header + headerBytes;
        page.body_len = static_cast<long>(bodyBytes);
        ogg_page_checksum_set(&page);
        at += headerBytes + bodyBytes;
    }
    return file;
}

// The pages of an Ogg file, each with its header.
inline std::vector<std::string> OggPages(const std::string& file)
{
    std::vector<std::string> pages;
    std::size_t at = 0;
    while (at + 27 <= file.size() && std::memcmp(&file[at], "OggS", 4) == 0) {
        const auto* header = reinterpret_cast<const unsigned char*>(&file[at]);
        std::size_t bytes = 27u + header[26];
        for (int i = 0; i < header[26]; ++i)
            bytes += header[27 + i];
        pages.push_back(file.substr(at, bytes));
        at += bytes;
    }
    return pages;
}

// One link of two streams multiplexed (their serial numbers must differ): both first pages,
// then the rest of their pages taken in turn. libvorbisfile plays the first.
inline std::string MultiplexOggStreams(const std::string& first, const std::string& second)
{
    const std::vector<std::string> a = OggPages(first), b = OggPages(second);
    std::string out = a.at(0) + b.at(0);
    for (std::size_t i = 1; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size())
            out += a[i];
        if (i < b.size())
            out += b[i];
    }
    return out;
}

// A chained file: the links one after another, the n-th (from 0) with serial number n + 1.
inline std::string ChainOggLinks(const std::vector<std::string>& links)
{
    std::string out;
    for (std::size_t i = 0; i < links.size(); ++i)
        out += WithOggSerial(links[i], static_cast<std::uint32_t>(i + 1));
    return out;
}

// A chain of count copies of one short link (one frame of silence, about 2.7 KB): the links
// cost libvorbisfile's own open of a chain tens of KB each.
inline std::string ManyLinkOggChain(int count)
{
    const std::string link = MakeOggVorbis(1, 8000, 1, 1);
    std::string out;
    out.reserve(link.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out += WithOggSerial(link, static_cast<std::uint32_t>(i + 1));
    return out;
}
