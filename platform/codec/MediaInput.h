#pragma once
// A media file opened for demuxing, as a movie or a sound: the one regular file the name leads
// to, read through the host file layer as every game file is (a FIFO, a socket or a device is
// missing, never waited on), by any demuxer of the media library that reads only the file it is
// given (AdmittedFormats). A playlist, a list of files, segments, an image sequence, a session
// description or any other format that reads further names or network streams is refused, and
// no further name is ever opened: the file is read as one movie or sound, never as a list.
// Leading ID3v2 tags are shown to the library as Id3TagView.h says.
//
// The work on the file runs in steps (platform/codec/MediaOpen.h: RunMediaStep), each on a
// pooled thread where a quit reaches it (platform/runtime/WatchedWork.h): the step's reads stop
// when that thread is asked to end, and when the step has gone its allowance of the thread's CPU
// time without delivering anything (MediaWatch.h). A step that stopped fails what it was doing;
// the next step reads on from there. While the format's header is parsed (a long movie's sample
// tables are megabytes), the bytes read past the furthest read so far earn the step time: a
// valid header is parsed whole on a machine many times slower, and a hostile one holds the game
// at most two seconds a MiB of it. Internal to platform/.
#include "platform/codec/Id3TagView.h"
#include "platform/codec/LibavApi.h"
#include "platform/codec/MediaWatch.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class HostFile;

class MediaInput {
public:
    // The demuxers that read further names or network streams, by the library's names: HLS and
    // DASH playlists, concat lists, IMF compositions, MLV's further chunk files, VobSub's index
    // of its .sub file, SDP session descriptions. Those that read no file at all (image
    // sequences, RTP, RTSP, SAP announcements) are left out as well.
    static constexpr const char* kFurtherNameFormats = "hls,dash,concat,imf,mlv,vobsub,sdp";
    // Every other demuxer of the library, comma-separated (libavformat's format_whitelist).
    static const std::string& AdmittedFormats();

    // The caller's thread: the engine path's file opened through the host file layer. Null when
    // nothing is there, it is no regular file, or the libraries do not load.
    static std::unique_ptr<MediaInput> Prepare(std::string_view enginePath);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    // The open's step: finds the format and reads the streams' information. False when the
    // format is not admitted or the file does not demux; a probe cut short keeps what it found.
    bool Open();
    AVFormatContext* Format() const { return m_Format; }
    // The byte where the packets start (after the format's header); -1 when not known.
    std::int64_t DataStart() const { return m_DataStart; }

    // The step's thread: a step of work on the file starts (every step is bounded on its own).
    void BeginStep();
    // Where the library stands in the file.
    std::int64_t Position() const;
    // Whether the current step stopped (asked to end, or it went its allowance without
    // delivering): reads fail until the next step.
    bool Stopped() const { return m_Stopped; }
    MediaWatch& Watch() { return m_Watch; }

    // The next packet of the file (av_read_frame), which counts as a delivery.
    int ReadPacket(AVPacket* packet);

    struct Callbacks;

private:
    MediaInput() = default;
    bool ShouldStop();
    // A read of count bytes at `at` while the header is parsed: what reaches past the furthest
    // byte read so far earns the step time (MediaWatch::HeaderRead).
    void NoteHeaderRead(std::uint64_t at, std::size_t count);
    // The bytes at offset as the library sees them; false when not all are there.
    bool ReadShownAt(std::uint64_t offset, void* dest, std::size_t count);

    std::unique_ptr<HostFile> m_File;
    std::string m_HostName;  // hints at the format by its suffix
    Id3TagView m_Tags;
    AVIOContext* m_Io = nullptr;
    AVFormatContext* m_Format = nullptr;
    MediaWatch m_Watch;
    std::int64_t m_DeliveredAt = -1;  // where the library stood at the probe's last packet
    std::int64_t m_DataStart = -1;
    std::uint64_t m_FileSize = 0;
    std::uint64_t m_FurthestRead = 0;  // the end of the furthest bytes the header's parse read
    bool m_ParsingHeader = false;
    bool m_Stopped = false;
};

// A seam for tests: runs before each read of a media file's bytes (count of them), on the
// reading thread (a slow or failing disk); false fails that read as a disk error does. Empty
// removes it; set it only while no media file is being read.
void SetMediaReadHook(std::function<bool(std::size_t count)> hook);
