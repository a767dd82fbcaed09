#pragma once
// Opening media files (MediaInput) and their streams' decoders with libavcodec, for the media
// audio reader and the movie player, and the steps of work on them. Internal to platform/.
#include "platform/codec/LibavApi.h"
#include "platform/codec/MediaInput.h"
#include "platform/runtime/WatchedWork.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// Finds the best stream of the type (related to stream `related`, -1 for any) and opens its
// decoder into *codec (threads 0: libavcodec's choice). The stream's index, or -1 (nothing
// left open) when there is none that decodes.
int OpenBestStream(AVFormatContext* format, AVMediaType type, int related, AVCodecContext** codec, int threads = 0);

// One stream of a media file opened for decoding: the file, the stream's decoder and the packet
// and frame it is read through, all freed at the end. The media audio reader and the movie
// player keep their decoding state on top of it, shared with the steps that work on it.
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

    // The caller's thread: the engine file (MediaInput::Prepare); false when it is not there.
    bool Prepare(std::string_view enginePath);
    // In the open's step: the file's format and its best stream of the type, with its decoder
    // (threads as OpenBestStream). False when the file does not open as a media file
    // (MediaInput::Open) or has no such stream that decodes; what was opened is freed with the
    // object.
    bool Open(AVMediaType type, int threads = 0);
    // The next packet of the file into `packet`; a delivery.
    int ReadPacket() { return input->ReadPacket(packet); }
    // A decoder's calls: their time is not counted against the step (MediaWatch.h).
    int SendPacket(AVCodecContext* decoder, const AVPacket* sent);
    int ReceiveFrame(AVCodecContext* decoder, AVFrame* received);
    // Whether the current step stopped (MediaInput::Stopped).
    bool Stopped() const { return input->Stopped(); }
    // Starts a further step inside the running one (a scan after the open): bounded on its own.
    void NextStep() { input->BeginStep(); }
};

// Runs one step of work on a media decoder's state (a State derived from MediaDecoder, prepared)
// where a quit reaches it: on a pooled thread (RunWatched) that shares the state, while the
// calling thread asks its end check, and `skipAsked` when given (the player skipping a movie),
// which gives the step up as an end does. The work's result, or nothing when the caller stopped
// waiting: the step may then still be running, and the caller must never touch the state again
// (the file plays no further; the step frees it when it ends). The work must use nothing but the
// state.
template <class State, class Work>
auto RunMediaStep(const std::shared_ptr<State>& state, Work work, std::function<bool()> skipAsked = {})
    -> std::optional<std::invoke_result_t<Work&, State&>>
{
    WatchedWait wait;
    wait.giveUp = std::move(skipAsked);
    return RunWatched(
        [state, work = std::move(work)](std::stop_token) mutable {
            state->input->BeginStep();
            return work(*state);
        },
        wait);
}
