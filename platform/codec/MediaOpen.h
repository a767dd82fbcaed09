#pragma once
// Opening media files (MediaInput) and their streams' decoders with libavcodec, for the media
// audio reader and the movie player. Internal to platform/.
#include "platform/codec/LibavApi.h"
#include "platform/codec/MediaInput.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Finds the best stream of the type (related to stream `related`, -1 for any) and opens its
// decoder into *codec (threads 0: libavcodec's choice). The stream's index, or -1 (nothing
// left open) when there is none that decodes.
int OpenBestStream(AVFormatContext* format, AVMediaType type, int related, AVCodecContext** codec, int threads = 0);

// One stream of a media file opened for decoding: the file, the stream's decoder and the packet
// and frame it is read through, all freed at the end. The media audio reader and the movie
// player keep their decoding state on top of it.
struct MediaDecoder {
    std::unique_ptr<MediaInput> input;
    AVFormatContext* format = nullptr;  // the input's
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    AVRational timeBase {1, 1};
    std::int64_t startTime = 0; // stream time of the stream's first frame

    MediaDecoder() = default;
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Opens the engine file's best stream of the type (threads as OpenBestStream), in the
    // input's open step. False when the file does not open as a media file (MediaInput::Open)
    // or has no such stream that decodes; what was opened is freed with the object.
    bool Open(std::string_view enginePath, AVMediaType type, int threads = 0);
    // Starts a step of reading (MediaInput::BeginStep); every public call of the readers on
    // top that reads the file starts one.
    void BeginStep() { input->BeginStep(); }
    // Whether the current step stopped (MediaInput::Stopped).
    bool Stopped() const { return input->Stopped(); }
};
