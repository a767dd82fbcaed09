/*
 * Opens a media file's best stream of one type for decoding and routes the decoder's calls through
 * the step's watch. Prepare runs on the caller's thread and Open inside a step; what Open
 * allocated is freed by the destructor.
 */
#include "platform/codec/MediaOpen.h"

int OpenBestStream(AVFormatContext* format, AVMediaType type, int related, AVCodecContext** codec, int threads)
{
    const AVCodec* decoder = nullptr;
    // The library picks the stream and its decoder together, and a stream found without a decoder
    // counts as none.
    const int stream = Libav().av_find_best_stream(format, type, -1, related, &decoder, 0);
    if (stream < 0 || !decoder)
        return -1;
    *codec = Libav().avcodec_alloc_context3(decoder);
    if (!*codec)
        return -1;
    (*codec)->thread_count = threads;
    if (Libav().avcodec_parameters_to_context(*codec, format->streams[stream]->codecpar) < 0 ||
        Libav().avcodec_open2(*codec, decoder, nullptr) < 0) {
        // A failed setup frees the context and nulls *codec, so the caller holds nothing when -1
        // comes back.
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
}

bool MediaDecoder::Prepare(std::string_view enginePath)
{
    input = MediaInput::Prepare(enginePath);
    return input != nullptr;
}

bool MediaDecoder::Open(AVMediaType type, int threads)
{
    if (!input->Open())
        return false;
    format = input->Format();
    stream = OpenBestStream(format, type, -1, &codec, threads);
    if (stream < 0)
        return false;
    packet = Libav().av_packet_alloc();
    frame = Libav().av_frame_alloc();
    if (!packet || !frame)
        return false;
    const AVStream* st = format->streams[stream];
    timeBase = st->time_base;
    // A stream that states no start time counts from zero.
    startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    return true;
}

int MediaDecoder::SendPacket(AVCodecContext* decoder, const AVPacket* sent)
{
    // The guard's destructor restarts the watch once the call returns, so the decoder's own time
    // never counts against the step.
    const MediaDecoderCall call(input->Watch());
    return Libav().avcodec_send_packet(decoder, sent);
}

int MediaDecoder::ReceiveFrame(AVCodecContext* decoder, AVFrame* received)
{
    const MediaDecoderCall call(input->Watch());
    return Libav().avcodec_receive_frame(decoder, received);
}
