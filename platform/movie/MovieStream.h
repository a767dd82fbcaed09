#pragma once
// A movie file decoded with libavformat and libavcodec: its primary video stream frame by
// frame, each frame scaled by libswscale into 32-bit pixels (0xAARRGGBB) of any size, and its
// sound track into a mixer source (MovieSound). The file is found through the file-system edge
// only (pack archives are not looked in) and read as one movie in a container format of media,
// never as a list of other files; a quit or a file that keeps the thread too long stops an
// open or a read (platform/codec/MediaInput.h).
#include <cstdint>
#include <memory>
#include <string_view>

class MovieSound;

class MovieStream {
public:
    // Null when the file does not exist or holds no video stream that can be decoded.
    static std::unique_ptr<MovieStream> Open(std::string_view enginePath);
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    // The picture's size in pixels.
    int Width() const;
    int Height() const;
    // The movie's length in milliseconds; -1 when the file does not tell.
    std::int64_t DurationMs() const;

    // Whether the file has a sound track that can be decoded.
    bool HasSound() const;
    // The sound track as 16-bit stereo at rate (the mixer's), made on the first call; owned by
    // the stream. Null without a sound track. Sound is decoded only once it exists.
    MovieSound* GetSound(std::uint32_t rate);
    // Decodes the sound track until it is queued up to ms of the movie's time, or the file
    // ends; video packets read on the way wait for NextFrame.
    void FillSound(std::int64_t ms);

    // Decodes the next frame in display order; false at the end of the video.
    bool NextFrame();
    // Whether a frame has been decoded since the start or the last seek.
    bool HasFrame() const;
    // The current frame's start and length, milliseconds from the start of the movie.
    std::int64_t FrameTimeMs() const;
    std::int64_t FrameDurationMs() const;
    // Writes the current frame scaled to width x height into pixels (pitch in pixels). False
    // without a frame or when the size cannot be scaled to.
    bool DrawFrame(std::uint32_t* pixels, int pitch, int width, int height);
    // Moves to ms: the next frame is the one showing at that time. False when the file cannot
    // seek.
    bool SeekMs(std::int64_t ms);

    struct State;

private:
    explicit MovieStream(std::unique_ptr<State> state);
    std::unique_ptr<State> m_State;
};
