#pragma once
// A media file opened for demuxing, as a movie or a sound: the one regular file the name leads
// to, read through the host file layer as every game file is (a FIFO, a socket or a device is
// missing, never waited on), by the container formats that hold media only (kMediaFormats). A
// playlist, a list of files, an image sequence or any other format that reads further names is
// refused, and no further name is ever opened: the file is read as one movie or sound, never as
// a list of others.
//
// Each step of work on the file (the open with its probe, then each read of what comes next)
// is watched at every read: it stops when the reading thread is asked to end
// (platform/runtime/ThreadEndCheck.h), and when it has taken its allowance of the thread's CPU
// time, after which the file reads nothing more. So no file keeps a thread for long, and none
// outlasts a quit. Internal to platform/.
#include "platform/codec/LibavApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class HostFile;

class MediaInput {
public:
    // The formats, by libavformat's demuxer names (av_match_list): each reads its one file.
    static constexpr const char* kMediaFormats =
        // movies: MPEG program and transport streams, MPEG video, AVI, ASF (WMV), QuickTime and
        // MP4, Matroska and WebM, Ogg, Flash video, animated GIF
        "mpeg,mpegts,mpegvideo,avi,asf,mov,matroska,ogg,flv,gif,"
        // sounds besides those: WAVE (and Wave64), MP3 and MPEG audio, FLAC, AAC, AIFF, Sun audio
        "wav,w64,mp3,flac,aac,aiff,au";
    // CPU time a step may take: the open (probe, stream information and what the reader does
    // at once, such as counting a sound's length) and any later step (a read or a seek).
    static constexpr std::uint32_t kOpenAllowanceMs = 2000;
    static constexpr std::uint32_t kStepAllowanceMs = 1000;

    // Opens the file of the engine path and reads its stream information, as a step of
    // kOpenAllowanceMs that goes on until the next BeginStep. Null when nothing is there, it is
    // no regular file, its format is none of kMediaFormats, it does not demux, the libraries
    // do not load, or the step was stopped.
    static std::unique_ptr<MediaInput> Open(std::string_view enginePath);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* Format() const { return m_Format; }
    // Starts a step of work on the file with its allowance.
    void BeginStep(std::uint32_t allowanceMs = kStepAllowanceMs);
    // Whether the current step stopped (asked to end, or out of its allowance): reads fail
    // until the next step, and for good after an allowance ran out.
    bool Stopped() const { return m_Asked || m_Spent; }

    struct Callbacks;

private:
    MediaInput() = default;
    bool ShouldStop();

    std::unique_ptr<HostFile> m_File;
    AVIOContext* m_Io = nullptr;
    AVFormatContext* m_Format = nullptr;
    std::int64_t m_DeadlineNs = 0;  // the thread's CPU time at which the step ends
    bool m_Asked = false;           // the thread was asked to end during this step
    bool m_Spent = false;           // a step ran out of its allowance
};

// A seam for tests: runs before each read of a media file's bytes, on the reading thread (a
// slow or failing disk); false fails that read as a disk error does. Empty removes it; set it
// only while no media file is being read.
void SetMediaReadHook(std::function<bool()> hook);
