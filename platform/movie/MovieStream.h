#pragma once
// A movie file decoded with libavformat and libavcodec: its primary video stream frame by
// frame, each frame scaled by libswscale into 32-bit pixels (0xAARRGGBB) of any size, and its
// sound track into a mixer source (MovieSound). The file is found through the file-system edge
// only (pack archives are not looked in) and read as one movie in a format of media that reads
// no further file, never as a list of other files (platform/codec/MediaInput.h). The open and
// each fill of the sound track, frame and seek are steps where a quit, and the player's skip,
// reach them (platform/codec/MediaOpen.h: RunMediaStep); one given up ends the movie.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class MovieSound;

class MovieStream {
public:
    // Null when the file does not exist, holds no video stream that can be decoded, or the open
    // was stopped (a quit, skipAsked, a probe that went its allowance without delivering).
    // skipAsked, when given, is asked on the calling thread while it waits for the open and for
    // every later step: true gives the step up, and the movie ends.
    static std::unique_ptr<MovieStream> Open(std::string_view enginePath, std::function<bool()> skipAsked = {});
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
    MovieStream(std::shared_ptr<State> state, std::function<bool()> skipAsked);
    // Runs a step on the state; false when it fails or was given up (then for good).
    template <class Work>
    bool Step(Work work);

    std::shared_ptr<State> m_State;  // shared with a step left running
    std::function<bool()> m_SkipAsked;
    const int m_Width;
    const int m_Height;
    const std::int64_t m_DurationMs;
    const bool m_HasSound;
    bool m_Lost = false;  // a step was given up: its state is no longer this object's to touch
    bool m_HasFrame = false;
    std::int64_t m_TimeMs = 0;
    std::int64_t m_NextTimeMs = 0;
};
