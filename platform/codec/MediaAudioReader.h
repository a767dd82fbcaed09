#pragma once
// The media-framework audio reader: a disk file that libavformat can open and whose primary
// audio stream libavcodec can decode, handed out as 16-bit PCM with 1 or 2 channels at the
// stream's rate. Pack archives are not looked in: the file is found through the file-system
// edge only, and read as one sound in a format of media that reads no further file
// (platform/codec/MediaInput.h). The open (with the count of the length) and each read and seek
// are steps where a quit reaches them (MediaOpen.h: RunMediaStep); one a quit stopped leaves the
// sound silent from then on.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/WaveFormat.h"

class MediaAudioReader {
public:
    // Null when the file does not open as a media file (MediaInput::Open), holds no audio
    // stream that can be decoded, or the open was stopped (a quit). A count of the length cut
    // short (a tail of nothing) keeps what it counted.
    static std::unique_ptr<MediaAudioReader> Open(std::string_view enginePath);
    ~MediaAudioReader();
    MediaAudioReader(const MediaAudioReader&) = delete;
    MediaAudioReader& operator=(const MediaAudioReader&) = delete;

    const WAVEFORMATEX& Format() const;
    // The stream's length in frames, counted from its packets when it was opened (not
    // estimated from a bit rate).
    std::uint64_t LengthFrames() const;
    // Decodes up to count bytes (whole frames) into dest; fewer only at the end of the stream
    // (or where a read stopped), then 0.
    std::uint32_t Read(void* dest, std::uint32_t count);
    // Moves to a frame (sample-exact: decoding resumes at the packet before and drops what
    // lies before the frame). False when the demuxer cannot seek.
    bool SeekFrame(std::uint64_t frame);
    // Frames handed out since the start of the stream.
    std::uint64_t PositionFrames() const;

    struct State;

private:
    explicit MediaAudioReader(std::shared_ptr<State> state);
    std::shared_ptr<State> m_State;  // shared with a step left running
    const WAVEFORMATEX m_Format;
    const std::uint64_t m_Length;
    std::atomic<std::uint64_t> m_Position {0};
    bool m_Lost = false;  // a quit stopped a step: its state is no longer this object's to touch
};
