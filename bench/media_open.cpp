// Opening a movie or a sound file through the media library (platform/codec/MediaInput.h):
// files that name further files (a playlist and a concat list naming themselves, the shapes
// that once ran without end) and files that would keep the thread reading (a clip followed by
// 4 GiB of nothing, which takes no disk), against the opens of a plain clip. Each open runs in a
// child process forked for it (bench/ChildLoadCost.h), with the libraries already loaded as in
// a game that has played media, and measures its thread's CPU time and the resident memory the
// open added at its peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/ChildLoadCost.h"
#include "bench/ScratchFolder.h"
#include "platform/codec/LibavApi.h"
#include "platform/codec/MediaAudioReader.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/movie/MovieStream.h"

namespace {

const CBenchScratchFolder& Scratch()
{
    static const CBenchScratchFolder folder("qlsmedia");
    return folder;
}

void WriteText(const std::string& name, const std::string& text)
{
    std::ofstream(Scratch().Host(name), std::ios::binary) << text;
}

// The plain clip: 2 s of 320 x 240 MPEG-1 with a tone, in the container of the name; with
// nothingMiB, followed by that much nothing.
std::string Clip(const std::string& name, std::uintmax_t nothingMiB = 0)
{
    if (!std::filesystem::exists(Scratch().Host(name))) {
        MovieClipShape shape;
        shape.width = 320;
        shape.height = 240;
        shape.frames = 50;
        shape.toneHz = 440;
        if (!WriteMovieClip(Scratch().Host(name), shape, [](int frame, std::uint32_t* pixels) {
                std::fill(pixels, pixels + 320 * 240, 0xFF000000u | static_cast<std::uint32_t>(frame * 5));
            }))
            std::abort();
        if (nothingMiB > 0)
            std::filesystem::resize_file(Scratch().Host(name), nothingMiB << 20);
    }
    return Scratch().Engine(name);
}

void Report(benchmark::State& state, const std::string& name, const std::function<bool(const std::string&)>& open)
{
    ReportLoadInChild(state, [&] {
        if (!LoadLibav())
            std::abort();
        return std::function<bool()>([&] { return open(name); });
    });
}

bool OpenMovie(const std::string& name) { return MovieStream::Open(name) != nullptr; }
bool OpenSound(const std::string& name) { return MediaAudioReader::Open(name) != nullptr; }
// The open and every frame, as a play of the movie reads it.
bool PlayMovie(const std::string& name)
{
    auto movie = MovieStream::Open(name);
    if (!movie)
        return false;
    while (movie->NextFrame()) {
    }
    return true;
}

void BM_PlainClipAsMovie(benchmark::State& state) { Report(state, Clip("clip.mpg"), OpenMovie); }
void BM_PlainClipAsSound(benchmark::State& state) { Report(state, Clip("clip.mpg"), OpenSound); }
void BM_PlainClipPlayedAsMovie(benchmark::State& state) { Report(state, Clip("clip.mkv"), PlayMovie); }

void BM_PlaylistNamingItselfAsMovie(benchmark::State& state)
{
    WriteText("m.mpg", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nm.mpg\n");
    Report(state, Scratch().Engine("m.mpg"), OpenMovie);
}
void BM_PlaylistNamingItselfAsSound(benchmark::State& state)
{
    WriteText("s.wav", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\ns.wav\n");
    Report(state, Scratch().Engine("s.wav"), OpenSound);
}
void BM_ConcatListNamingItselfAsMovie(benchmark::State& state)
{
    WriteText("c.mpg", "ffconcat version 1.0\nfile c.mpg\nfile c.mpg\n");
    Report(state, Scratch().Engine("c.mpg"), OpenMovie);
}

// MPEG: the probe looks for more streams through the nothing (cut at the open's allowance).
void BM_ClipAnd4GiBOfNothingAsMovie(benchmark::State& state) { Report(state, Clip("long.mpg", 4096), OpenMovie); }
// Matroska: the sound's open counts its length through the nothing (the open's allowance).
void BM_ClipAnd4GiBOfNothingAsSound(benchmark::State& state) { Report(state, Clip("long.mkv", 4096), OpenSound); }
// Matroska: opens at once; the read after the last frame looks through the nothing (a read's
// allowance).
void BM_ClipAnd4GiBOfNothingPlayedAsMovie(benchmark::State& state) { Report(state, Clip("long.mkv", 4096), PlayMovie); }

}  // namespace

#define QLS_MEDIA_OPEN(name) BENCHMARK(name)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)
QLS_MEDIA_OPEN(BM_PlainClipAsMovie);
QLS_MEDIA_OPEN(BM_PlainClipAsSound);
QLS_MEDIA_OPEN(BM_PlainClipPlayedAsMovie);
QLS_MEDIA_OPEN(BM_PlaylistNamingItselfAsMovie);
QLS_MEDIA_OPEN(BM_PlaylistNamingItselfAsSound);
QLS_MEDIA_OPEN(BM_ConcatListNamingItselfAsMovie);
QLS_MEDIA_OPEN(BM_ClipAnd4GiBOfNothingAsMovie);
QLS_MEDIA_OPEN(BM_ClipAnd4GiBOfNothingAsSound);
QLS_MEDIA_OPEN(BM_ClipAnd4GiBOfNothingPlayedAsMovie);
BENCHMARK_MAIN();
