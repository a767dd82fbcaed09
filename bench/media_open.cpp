// Opening a movie or a sound file through the media library (platform/codec/MediaInput.h):
// files that name further files (a playlist and a concat list naming themselves, the shapes
// that once ran without end) and files that would keep the thread reading (a clip followed by
// 4 GiB of nothing, which takes no disk), against the opens of a plain clip; files the library
// is busy with (a transport stream of 129,536 programs, an MP3 behind a 100 MB private ID3v2
// frame); and heavy files that must play to their end (a 1080p movie at about 400 Mbit/s, two
// minutes of eight channels at 96 kHz read whole as a sound effect is). Each open runs in a
// child process forked for it (bench/ChildLoadCost.h), with the libraries already loaded as in
// a game that has played media, and measures the process's CPU time (the work runs on a pooled
// thread) and the resident memory the open added at its peak. "accepted" is whether the file
// opened (for the heavy files: whether all of it played).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/ChildLoadCost.h"
#include "bench/ScratchFolder.h"
#include "support/HostileMediaFiles.h"
#include "platform/codec/LibavApi.h"
#include "platform/codec/MediaAudioReader.h"
#include "platform/fs/HostPath.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/movie/MovieSound.h"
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
    std::uintmax_t bytes = 0;
    std::string host;
    if (EngineToHostPath(name, host))
        bytes = std::filesystem::file_size(host);
    ReportLoadInChild(
        state,
        [&] {
            if (!LoadLibav())
                std::abort();
            return std::function<bool()>([&] { return open(name); });
        },
        static_cast<double>(bytes), CLOCK_PROCESS_CPUTIME_ID);
}

// Runs the ffmpeg program (Debian's ffmpeg) with the arguments in the scratch folder, once.
std::string Made(const std::string& name, const std::string& arguments)
{
    if (!std::filesystem::exists(Scratch().Host(name))) {
        const std::string command = "cd '" + Scratch().Path().string() + "' && ffmpeg -nostdin -loglevel error -y -threads 3 " +
                                    arguments + " " + name;
        if (std::system(command.c_str()) != 0)
            std::abort();
    }
    return Scratch().Engine(name);
}

std::string WrittenOnce(const std::string& name, const std::function<std::string()>& bytes)
{
    if (!std::filesystem::exists(Scratch().Host(name)))
        WriteText(name, bytes());
    return Scratch().Engine(name);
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

// Every frame, with the sound track kept half a second ahead of the time played (the wall
// clock's, as the movie player's sound plays on while pictures decode slower than they show);
// true when all of them came.
bool PlayMovieWithSound(const std::string& name, int frames)
{
    auto movie = MovieStream::Open(name);
    if (!movie || !movie->GetSound(44100))
        return false;
    const auto nowMs = [] {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return std::int64_t {now.tv_sec} * 1000 + now.tv_nsec / 1000000;
    };
    const std::int64_t started = nowMs();
    const auto playedMs = [&] { return nowMs() - started; };
    int shown = 0;
    movie->FillSound(500);
    while (movie->NextFrame()) {
        movie->FillSound(playedMs() + 500);
        ++shown;
    }
    std::fprintf(stderr, "%s: %d of %d frames\n", name.c_str(), shown, frames);
    return shown == frames;
}

// The whole sound in one read, as a sound effect is read; true when all of it came.
bool ReadSoundWhole(const std::string& name)
{
    auto sound = MediaAudioReader::Open(name);
    if (!sound)
        return false;
    const std::uint64_t bytes = sound->LengthFrames() * sound->Format().nBlockAlign;
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(bytes));
    return sound->Read(whole.data(), static_cast<std::uint32_t>(bytes)) == bytes && bytes > 0;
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

// 1080p, 5 s, noise over a test picture, H.264 at about 400 Mbit/s with AAC: decoding is slower
// than real time here, and each fill of the sound track reads and copies many video packets.
void BM_HeavyMoviePlayedToItsEnd(benchmark::State& state)
{
    const std::string name = Made("heavy.mp4", "-f lavfi -i 'testsrc2=size=1920x1080:rate=25:duration=5,noise=alls=12:allf=t' "
                                               "-f lavfi -i 'sine=frequency=440:duration=5' -c:v libx264 -preset veryfast "
                                               "-crf 16 -g 250 -bf 3 -c:a aac -shortest");
    Report(state, name, [](const std::string& n) { return PlayMovieWithSound(n, 125); });
}

// Two minutes of eight channels at 96 kHz.
void BM_LongFlacReadWhole(benchmark::State& state)
{
    const std::string name = Made("long.flac", "-f lavfi -i 'sine=frequency=440:sample_rate=96000:duration=120' -ac 8 "
                                               "-sample_fmt s32 -c:a flac");
    Report(state, name, ReadSoundWhole);
}

std::string TransportStreamOfManyPrograms()
{
    return WrittenOnce("pat.ts", [] {
        Clip("pat-clip.ts");
        return hostile_media::TransportStreamOfManyPrograms(
            std::string(std::istreambuf_iterator<char>(std::ifstream(Scratch().Host("pat-clip.ts"), std::ios::binary).rdbuf()), {}));
    });
}

std::string Mp3WithPrivateFrame()
{
    return WrittenOnce("tag.mp3", [] {
        Made("tone.mp3", "-f lavfi -i 'sine=frequency=440:duration=2'");
        return hostile_media::Mp3WithPrivateFrame(
            std::string(std::istreambuf_iterator<char>(std::ifstream(Scratch().Host("tone.mp3"), std::ios::binary).rdbuf()), {}),
            100u << 20);
    });
}

// The tables: the open computes until its bound (no quit here).
void BM_TransportStreamOfManyProgramsAsMovie(benchmark::State& state) { Report(state, TransportStreamOfManyPrograms(), OpenMovie); }
// The tag: its private frame stepped over (no picture: no movie).
void BM_Mp3BehindA100MBPrivateFrameAsMovie(benchmark::State& state) { Report(state, Mp3WithPrivateFrame(), OpenMovie); }
void BM_Mp3BehindA100MBPrivateFrameAsSound(benchmark::State& state) { Report(state, Mp3WithPrivateFrame(), OpenSound); }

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
QLS_MEDIA_OPEN(BM_TransportStreamOfManyProgramsAsMovie);
QLS_MEDIA_OPEN(BM_Mp3BehindA100MBPrivateFrameAsMovie);
QLS_MEDIA_OPEN(BM_Mp3BehindA100MBPrivateFrameAsSound);
QLS_MEDIA_OPEN(BM_HeavyMoviePlayedToItsEnd);
QLS_MEDIA_OPEN(BM_LongFlacReadWhole);
BENCHMARK_MAIN();
