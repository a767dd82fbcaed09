#include "platform/codec/MediaOpen.h"

#include "platform/fs/HostPath.h"

AVFormatContext* OpenMediaFile(const std::string& hostPath)
{
    if (!LoadLibav())
        return nullptr;
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    Libav().av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = Libav().avformat_open_input(&format, ("file:" + hostPath).c_str(), nullptr, &options);
    Libav().av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    if (Libav().avformat_find_stream_info(format, nullptr) < 0) {
        Libav().avformat_close_input(&format);
        return nullptr;
    }
    return format;
}

int OpenBestStream(AVFormatContext* format, AVMediaType type, int related, AVCodecContext** codec, int threads)
{
    const AVCodec* decoder = nullptr;
    const int stream = Libav().av_find_best_stream(format, type, -1, related, &decoder, 0);
    if (stream < 0 || !decoder)
        return -1;
    *codec = Libav().avcodec_alloc_context3(decoder);
    if (!*codec)
        return -1;
    (*codec)->thread_count = threads;
    if (Libav().avcodec_parameters_to_context(*codec, format->streams[stream]->codecpar) < 0 ||
        Libav().avcodec_open2(*codec, decoder, nullptr) < 0) {
        Libav().avcodec_free_context(codec);
        return -1;
    }
    return stream;
}

MediaDecoder::~MediaDecoder()
{
    // Nothing is open (and libav may not be loaded) unless the file is.
    if (!format)
        return;
    Libav().av_frame_free(&frame);
    Libav().av_packet_free(&packet);
    Libav().avcodec_free_context(&codec);
    Libav().avformat_close_input(&format);
}

bool MediaDecoder::Open(std::string_view enginePath, AVMediaType type, int threads)
{
    std::string host;
    if (enginePath.empty() || !EngineToHostPath(enginePath, host) || host.empty())
        return false;
    format = OpenMediaFile(host);
    if (!format)
        return false;
    stream = OpenBestStream(format, type, -1, &codec, threads);
    if (stream < 0)
        return false;
    packet = Libav().av_packet_alloc();
    frame = Libav().av_frame_alloc();
    if (!packet || !frame)
        return false;
    const AVStream* st = format->streams[stream];
    timeBase = st->time_base;
    startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    return true;
}
