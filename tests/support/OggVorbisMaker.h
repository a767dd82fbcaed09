#pragma once
// Encodes an Ogg Vorbis file with libvorbisenc (the suite links vorbisenc): a 440 Hz sine
// of the given frames, channels and rate; the first silentFrames of them are silent.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

inline std::string MakeOggVorbis(int channels, long rate, long frames, long silentFrames = 0)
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
    ogg_stream_init(&stream, 1);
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
