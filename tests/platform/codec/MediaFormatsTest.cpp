// Every demuxer of the media library that reads only the file it is given plays as a movie or a
// sound, one tiny clip each, made by the ffmpeg program in the test; and each format that reads
// further names or network streams is refused, read only as far as its probe.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codec/LibavApi.h"
#include "platform/codec/MediaAudioReader.h"
#include "platform/codec/MediaInput.h"
#include "platform/movie/MovieStream.h"
#include "support/TempFolder.h"
#include "platform/codec/FfmpegClips.h"

namespace {

// The inputs every clip is made from, numbered as the rows' -map options name them.
const std::vector<std::string> kClipInputs = {
    "testsrc=size=32x24:rate=10:duration=0.3",       // 0
    "sine=frequency=440:sample_rate=8000:duration=0.3",  // 1
    "sine=frequency=440:sample_rate=48000:duration=0.3",  // 2
    "sine=frequency=440:sample_rate=22050:duration=0.3",  // 3
    "testsrc=size=32x32:rate=30:duration=0.2",           // 4: RoQ, RealMedia (sides of 16s)
    "testsrc=size=128x96:rate=10:duration=0.3",          // 5: H.263
    "testsrc=size=32x24:rate=25:duration=0.3",           // 6: MPEG
    "sine=frequency=440:sample_rate=44100:duration=0.3",  // 7
    "sine=frequency=440:sample_rate=96000:duration=0.1",  // 8: SMPTE 302M
    "testsrc=size=720x480:rate=30000/1001:duration=0.1",  // 9: DV, GXF
    "testsrc=size=176x144:rate=10:duration=0.3",         // 10: H.261
};

// One row per demuxer: how ffmpeg makes its clip, the file it lands in and whether the reader
// opens it as a movie or a sound. The demuxer's name is only matched against the admitted list;
// the file is what is opened.
struct CClip {
    const char* demuxer;  // the library's name of the demuxer that reads it
    // The file ffmpeg writes in the folder and the test then opens. For the many rows with "-f
    // image2" only this suffix tells ffmpeg which picture format to write, so it must be one the
    // image muxer knows.
    const char* name;
    // Split on whitespace by Words, so no option's value may hold a space.
    const char* options;  // ffmpeg's output options
    // Chooses MovieStream (a width and one frame are expected) or MediaAudioReader (some decoded
    // bytes are expected).
    bool movie;           // played as a movie, else as a sound
};

// Every row becomes one output of a single ffmpeg run: its options, then its name. Each -map picks
// a stream of kClipInputs by index; for example "-map 2:a" takes the 48 kHz tone and "-map 9:v"
// the 720x480 source. A new row needs inputs its codec accepts, since one failing output fails the
// whole run.
const CClip kClips[] = {
        {"ac3", "clip.ac3", "-map 2:a -f ac3", false},
        {"aac", "clip.aac", "-map 1:a -f adts", false},
        {"adx", "clip.adx", "-map 1:a -f adx", false},
        {"aiff", "clip.aiff", "-map 1:a -f aiff", false},
        {"apm", "clip.apm", "-map 1:a -f apm", false},
        {"aptx", "clip.aptx", "-map 2:a -f aptx", false},
        {"aptx_hd", "clip.aptxhd", "-map 2:a -f aptx_hd", false},
        {"argo_asf", "clip.argo", "-map 3:a -f argo_asf", false},
        {"ast", "clip.ast", "-map 1:a -f ast", false},
        {"au", "clip.au", "-map 1:a -f au", false},
        {"caf", "clip.caf", "-map 1:a -f caf", false},
        {"codec2", "clip.c2", "-map 1:a -f codec2", false},
        {"daud", "clip.302", "-map 8:a -ac 6 -f daud", false},
        {"dfpwm", "clip.dfpwm", "-map 1:a -f dfpwm", false},
        {"dts", "clip.dts", "-map 2:a -c:a dca -strict -2 -ac 2 -f dts", false},
        {"eac3", "clip.eac3", "-map 2:a -f eac3", false},
        {"flac", "clip.flac", "-map 1:a -f flac", false},
        {"g722", "clip.g722", "-map 1:a -f g722", false},
        {"g723_1", "clip.tco", "-map 1:a -f g723_1", false},
        {"gsm", "clip.gsm", "-map 1:a -f gsm", false},
        {"ircam", "clip.sf", "-map 1:a -f ircam", false},
        {"kvag", "clip.vag", "-map 1:a -f kvag", false},
        {"loas", "clip.latm", "-map 1:a -f latm", false},
        {"mlp", "clip.mlp", "-map 2:a -c:a mlp -strict -2 -f mlp", false},
        {"mmf", "clip.mmf", "-map 1:a -f mmf", false},
        {"mp3", "clip.mp3", "-map 1:a -f mp3", false},
        {"rso", "clip.rso", "-map 1:a -f rso", false},
        {"sbc", "clip.sbc", "-map 2:a -f sbc", false},
        {"sox", "clip.sox", "-map 1:a -f sox", false},
        {"spdif", "clip.spdif", "-map 2:a -f spdif", false},
        {"truehd", "clip.thd", "-map 2:a -c:a truehd -strict -2 -f truehd", false},
        {"tta", "clip.tta", "-map 1:a -f tta", false},
        {"voc", "clip.voc", "-map 1:a -f voc", false},
        {"w64", "clip.w64", "-map 1:a -f w64", false},
        {"wav", "clip.wav", "-map 1:a -f wav", false},
        {"wsaud", "clip.aud", "-map 3:a -f wsaud", false},
        {"wv", "clip.wv", "-map 1:a -f wv", false},
        {"s16le", "clip.sw", "-map 1:a -f s16le", false},
        {"s8", "clip.sb", "-map 1:a -f s8", false},
        {"u16le", "clip.uw", "-map 1:a -f u16le", false},
        {"u8", "clip.ub", "-map 1:a -f u8", false},
        {"alaw", "clip.al", "-map 1:a -f alaw", false},
        {"mulaw", "clip.ul", "-map 1:a -f mulaw", false},
        {"apng", "clip.apng", "-map 0:v -f apng", true},
        {"asf", "clip.wmv", "-map 0:v -map 1:a -f asf", true},
        {"avi", "clip.avi", "-map 0:v -map 1:a -f avi", true},
        {"dirac", "clip.drc", "-map 0:v -f dirac", true},
        {"film_cpk", "clip.cpk", "-map 0:v -map 1:a -f film_cpk", true},
        {"fits", "clip.fits", "-map 0:v -f fits", true},
        {"flv", "clip.flv", "-map 0:v -map 3:a -f flv", true},
        {"gif", "clip.gif", "-map 0:v -f gif", true},
        {"gxf", "clip.gxf", "-map 9:v -map 2:a -c:v mpeg2video -c:a pcm_s16le -f gxf", true},
        {"h261", "clip.h261", "-map 10:v -f h261", true},
        {"h263", "clip.h263", "-map 5:v -f h263", true},
        {"h264", "clip.264", "-map 0:v -f h264", true},
        {"hevc", "clip.265", "-map 0:v -x265-params log-level=none:pools=none -f hevc", true},
        {"ico", "clip.ico", "-map 0:v -frames:v 1 -f ico", true},
        {"ivf", "clip.ivf", "-map 0:v -f ivf", true},
        {"m4v", "clip.m4v", "-map 0:v -f m4v", true},
        {"matroska", "clip.mkv", "-map 0:v -map 1:a -f matroska", true},
        {"mjpeg", "clip.mjpeg", "-map 0:v -f mjpeg", true},
        {"mov", "clip.mov", "-map 0:v -map 1:a -f mov", true},
        {"mpeg", "clip.mpg", "-map 6:v -map 7:a -f mpeg", true},
        {"mpegts", "clip.ts", "-map 0:v -map 1:a -f mpegts", true},
        {"mpegvideo", "clip.m2v", "-map 6:v -f mpeg2video", true},
        {"mpjpeg", "clip.mpjpeg", "-map 0:v -f mpjpeg", true},
        {"mxf", "clip.mxf", "-map 6:v -map 2:a -c:v mpeg2video -c:a pcm_s16le -f mxf", true},
        {"nut", "clip.nut", "-map 0:v -map 1:a -f nut", true},
        {"obu", "clip.obu", "-map 0:v -f obu", true},
        {"ogg", "clip.ogv", "-map 0:v -map 1:a -f ogg", true},
        {"roq", "clip.roq", "-map 4:v -map 3:a -ac 1 -f roq", true},
        {"smjpeg", "clip.smjpeg", "-map 0:v -map 1:a -f smjpeg", true},
        {"swf", "clip.swf", "-map 0:v -map 3:a -c:v flv1 -c:a mp3 -f swf", true},
        {"wtv", "clip.wtv", "-map 0:v -map 1:a -f wtv", true},
        {"yuv4mpegpipe", "clip.y4m", "-map 0:v -pix_fmt yuv420p -f yuv4mpegpipe", true},
        {"bmp_pipe", "clip.bmp", "-map 0:v -frames:v 1 -f image2", true},
        {"dpx_pipe", "clip.dpx", "-map 0:v -frames:v 1 -f image2", true},
        {"exr_pipe", "clip.exr", "-map 0:v -frames:v 1 -f image2", true},
        {"j2k_pipe", "clip.j2k", "-map 0:v -frames:v 1 -f image2", true},
        {"jpeg_pipe", "clip.jpg", "-map 0:v -frames:v 1 -f image2", true},
        {"jpegls_pipe", "clip.jls", "-map 0:v -frames:v 1 -c:v jpegls -f image2", true},
        {"pbm_pipe", "clip.pbm", "-map 0:v -frames:v 1 -f image2", true},
        {"pcx_pipe", "clip.pcx", "-map 0:v -frames:v 1 -f image2", true},
        {"pfm_pipe", "clip.pfm", "-map 0:v -frames:v 1 -f image2", true},
        {"pgm_pipe", "clip.pgm", "-map 0:v -frames:v 1 -f image2", true},
        {"pgmyuv_pipe", "clip.pgmyuv", "-map 0:v -frames:v 1 -f image2", true},
        {"phm_pipe", "clip.phm", "-map 0:v -frames:v 1 -f image2", true},
        {"png_pipe", "clip.png", "-map 0:v -frames:v 1 -f image2", true},
        {"ppm_pipe", "clip.ppm", "-map 0:v -frames:v 1 -f image2", true},
        {"qoi_pipe", "clip.qoi", "-map 0:v -frames:v 1 -f image2", true},
        {"sgi_pipe", "clip.sgi", "-map 0:v -frames:v 1 -f image2", true},
        {"sunrast_pipe", "clip.sun", "-map 0:v -frames:v 1 -f image2", true},
        {"tiff_pipe", "clip.tif", "-map 0:v -frames:v 1 -f image2", true},
        {"webp_pipe", "clip.webp", "-map 0:v -frames:v 1 -f webp", true},
        {"xbm_pipe", "clip.xbm", "-map 0:v -frames:v 1 -f image2", true},
        {"xwd_pipe", "clip.xwd", "-map 0:v -frames:v 1 -f image2", true},
        {"rm", "clip.rm", "-map 4:v -map 2:a -c:v rv10 -c:a ac3 -f rm", true},
        {"dv", "clip.dv", "-map 9:v -map 2:a -pix_fmt yuv411p -c:a pcm_s16le -ac 2 -f dv", true},
};

// Splits on runs of any whitespace; empty text gives no words and no word is ever empty.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// False when the library does not load. Otherwise av_match_list looks for the name in the
// comma-separated AdmittedFormats list and returns a positive value on a match.
bool Admitted(const char* demuxer)
{
    return LoadLibav() && Libav().av_match_list(demuxer, MediaInput::AdmittedFormats().c_str(), ',') > 0;
}

// A clip must both be on the admitted list and open and play. Failures are EXPECTs, so one bad
// clip still lets every other row be checked.
TEST(MediaFormats, EveryDemuxerThatReadsOnlyItsFilePlaysAMovieOrASound)
{
    ASSERT_TRUE(HaveFfmpeg()) << FfmpegMissing();
    CTempFolder folder;
    // All inputs come first: ffmpeg applies "-f lavfi" to the next -i, and output options to the
    // next output name, so the inputs cannot be mixed in among the outputs.
    std::vector<std::string> arguments;
    for (const std::string& input : kClipInputs)
        arguments.insert(arguments.end(), {"-f", "lavfi", "-i", input});
    // Each row's words go right before its name, so they apply to that output alone.
    for (const CClip& clip : kClips) {
        for (const std::string& word : Words(clip.options))
            arguments.push_back(word);
        arguments.push_back(clip.name);
    }
    // Run in the folder so that the bare clip names are written there; on failure ffmpeg's own
    // messages, collected in ffmpeg.txt, explain which output failed.
    ASSERT_TRUE(RunFfmpeg(folder.Host(), arguments)) << folder.Read("ffmpeg.txt");
    for (const CClip& clip : kClips) {
        // Names the row in every failure, since all clips share one loop.
        SCOPED_TRACE(std::string(clip.demuxer) + ", " + clip.name);
        EXPECT_TRUE(Admitted(clip.demuxer));
        // An open that fails skips the rest of the row rather than using a null stream; the EXPECT
        // has already recorded the failure.
        if (clip.movie) {
            auto movie = MovieStream::Open(folder.Engine(clip.name));
            EXPECT_TRUE(movie);
            if (!movie)
                continue;
            // A positive width and one decoded frame show that the demuxer and the decoder both
            // worked, not only the probe.
            EXPECT_GT(movie->Width(), 0);
            EXPECT_TRUE(movie->NextFrame());
        } else {
            auto sound = MediaAudioReader::Open(folder.Engine(clip.name));
            EXPECT_TRUE(sound);
            if (!sound)
                continue;
            // 1024 bytes is enough to reach decoded samples from any of these short clips; any
            // nonzero count shows that the sound track decodes.
            std::vector<std::uint8_t> bytes(1024);
            EXPECT_GT(sound->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0u);
        }
    }
}

// Each format here either reads further files by name or reads from the network. It must be left
// off the admitted list, and where a file can be made, neither kind of open may take it.
TEST(MediaFormats, FormatsThatReadFurtherNamesOrNetworkStreamsAreRefused)
{
    ASSERT_TRUE(HaveFfmpeg()) << FfmpegMissing();
    // One clip.ts plays; the HLS playlist, the DASH manifest and the concat list all point at real
    // media beside it, so a refusal comes from their format and not from a broken target.
    CTempFolder folder;
    // A playlist of segments and a manifest of fragments, as ffmpeg writes them beside a clip
    // that plays.
    ASSERT_TRUE(RunFfmpeg(folder.Host(), {"-f", "lavfi", "-i", kClipInputs[0], "-f", "lavfi", "-i", kClipInputs[1],
                                         "-map", "0:v", "-map", "1:a", "-f", "mpegts", "clip.ts", "-map", "0:v",
                                         "-map", "1:a", "-f", "hls", "list.m3u8", "-map", "0:v", "-f", "dash",
                                         "manifest.mpd"}))
        << folder.Read("ffmpeg.txt");
    // Names clip.ts, which plays, so the concat demuxer would succeed if it were let in.
    folder.Write("list.ffconcat", "ffconcat version 1.0\nfile clip.ts\n");
    // Describes an RTP stream on the local host; opened by the sdp demuxer, it would wait on the
    // network instead of reading the file.
    folder.Write("session.sdp", "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                                "m=video 5004 RTP/AVP 32\r\n");
    // A VobSub index, whose demuxer opens a subtitle file of the same name beside it.
    folder.Write("subs.idx", "# VobSub index file, v7 (do not modify this line!)\nsize: 720x480\n");
    // Named as an image sequence's first picture (the bytes do not matter).
    folder.Write("clip%d.png", folder.Read("clip.ts"));
    // An IMF composition playlist, whose demuxer reads the asset files it lists.
    folder.Write("cpl.xml", "<?xml version=\"1.0\"?>\n<CompositionPlaylist "
                            "xmlns=\"http://www.smpte-ra.org/schemas/2067-3/2016\"></CompositionPlaylist>\n");
    // Rows with a null name are only checked against the admitted list, with no file opened for
    // them.
    const struct {
        const char* demuxer;
        const char* name;
    } lists[] = {
        {"hls", "list.m3u8"},       {"dash", "manifest.mpd"}, {"concat", "list.ffconcat"}, {"sdp", "session.sdp"},
        {"vobsub", "subs.idx"},     {"imf", "cpl.xml"},       {"mlv", nullptr},            {"image2", "clip%d.png"},
        {"rtsp", nullptr},          {"rtp", nullptr},         {"sap", nullptr},
    };
    // Shows that the clip the lists name opens by itself, so the refusals below come from the
    // lists alone.
    ASSERT_TRUE(MovieStream::Open(folder.Engine("clip.ts")));
    for (const auto& list : lists) {
        SCOPED_TRACE(list.demuxer);
        // Checked first and for every row, even those with no file, so the admitted list itself is
        // what is tested.
        EXPECT_FALSE(Admitted(list.demuxer));
        // No file was made for these rows, so there is nothing to open.
        if (!list.name)
            continue;
        // Both kinds of open must refuse, as the movie path and the sound path each open files
        // through the media library.
        EXPECT_FALSE(MovieStream::Open(folder.Engine(list.name)));
        EXPECT_FALSE(MediaAudioReader::Open(folder.Engine(list.name)));
    }
}

}  // namespace
