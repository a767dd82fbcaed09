#pragma once
// The libav functions that platform/codec and platform/movie call, looked up in libavformat,
// libavcodec, libavutil, libswresample and libswscale when a media file, a compressed WAVE
// codec or a movie is first used. Linked to the program, these libraries and the hundred-odd
// libraries behind them would load with every start of every program, most of which play no
// movie. Internal to platform/.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/avstring.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <span>
#include <string>

#define QLS_LIBAV_FUNCTIONS(X)                                                                      \
    X(av_log_set_level) X(av_rescale_q) X(av_malloc) X(av_mallocz) X(av_free) X(av_freep)          \
    X(av_dict_set) X(av_dict_free) X(av_match_list)                                                \
    X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_frame_get_buffer)                    \
    X(av_frame_make_writable) X(av_channel_layout_default) X(av_channel_layout_copy)               \
    X(av_channel_layout_uninit) X(av_channel_layout_check)                                         \
    X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_packet_clone) X(av_new_packet)    \
    X(av_packet_rescale_ts)                                                                        \
    X(avcodec_find_decoder) X(avcodec_find_encoder) X(avcodec_alloc_context3)                      \
    X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context)                      \
    X(avcodec_parameters_from_context) X(avcodec_send_packet) X(avcodec_receive_frame)             \
    X(avcodec_send_frame) X(avcodec_receive_packet) X(avcodec_flush_buffers)                       \
    X(av_parser_init) X(av_parser_parse2) X(av_parser_close)                                       \
    X(avformat_alloc_context) X(avformat_open_input) X(avformat_find_stream_info)                  \
    X(avformat_close_input) X(avio_alloc_context) X(avio_context_free)                             \
    X(avformat_alloc_output_context2) X(avformat_free_context) X(avformat_new_stream)              \
    X(avformat_write_header) X(avformat_seek_file) X(avformat_get_riff_audio_tags)                 \
    X(av_find_best_stream) X(av_read_frame) X(av_seek_frame) X(av_codec_get_id) X(av_demuxer_iterate) \
    X(av_interleaved_write_frame) X(av_write_trailer) X(avio_open) X(avio_closep)                  \
    X(swr_alloc_set_opts2) X(swr_init) X(swr_free) X(swr_convert) X(swr_get_out_samples)           \
    X(sws_getContext) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)

struct LibavApi {
#define QLS_LIBAV_POINTER(name) decltype(&::name) name = nullptr;
    QLS_LIBAV_FUNCTIONS(QLS_LIBAV_POINTER)
#undef QLS_LIBAV_POINTER
};

// Opens the libraries (once; they stay loaded to the exit) and silences libav's own notes:
// the engine reports its failures itself. False when a library or a function is missing,
// then every media call fails as it does for a file that does not decode.
bool LoadLibav();
// The functions; only after LoadLibav() returned true.
const LibavApi& Libav();

// Looks every function up in the libraries (sonames or paths, searched in order) into api;
// false (and what failed in *failure) when a library does not open or a function is not found
// in any of them.
bool LoadLibavFrom(std::span<const char* const> libraries, LibavApi& api, std::string* failure = nullptr);
// Makes the process's first LoadLibav() fail as if the libraries were missing (tests).
void FailLibavLoadForTesting();
