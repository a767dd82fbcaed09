// A quit sent to the whole player while it opens a movie the media library is busy with: an MPEG
// transport stream whose program tables list 129,536 programs (a minute of the demuxer's work
// without a read for seconds), and an MP3 behind a 100 MB private ID3v2 frame (once 42 s and
// 540 MB), each played with "@MVP" and quit 1 s after the start, against the same game playing a
// plain clip, quit at the same moment (the anchor: the same machine's plain end).
#include "bench/PlayerQuit.h"
#include "platform/movie/MovieEncoder.h"
#include "support/HostileMediaFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A game whose start script plays the movie, then waits ten minutes.
void MovieGame(const std::filesystem::path& game, const std::string& file, const std::string& bytes)
{
    bench_quit::WriteBytes(game / "Game.qls", "$GSS = \"G\\Start.qsn\"\r\n");
    bench_quit::WriteBytes(game / "Start.qsn", "@MVP \"G\\" + file + "\", 0, 1\r\n@CWT 600000\r\n@CED\r\n");
    bench_quit::WriteBytes(game / file, bytes);
}

// Two seconds of a 160 x 120 clip with a tone, as a transport stream.
std::string TransportClip(const std::filesystem::path& game)
{
    MovieClipShape shape;
    shape.frames = 50;
    shape.toneHz = 440;
    const std::filesystem::path path = game / "plain.ts";
    if (!WriteMovieClip(path.string(), shape, [](int, std::uint32_t* pixels) {
            std::fill(pixels, pixels + 160 * 120, 0xFF406080u);
        }))
        std::abort();
    return FileBytes(path);
}

void BM_PlainClipThenWaiting(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 MovieGame(game, "Clip.ts", TransportClip(game));
                             },
                             .quitAfter = 1.0});
}

void BM_TransportStreamOf129536Programs(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 MovieGame(game, "Pat.ts", hostile_media::TransportStreamOfManyPrograms(TransportClip(game)));
                             },
                             .quitAfter = 1.0});
}

void BM_Mp3BehindA100MBPrivateFrame(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 MovieGame(game, "Tag.mp3",
                                           hostile_media::Mp3WithPrivateFrame(FileBytes(QLS_BENCH_TONE_MP3), 100u << 20));
                             },
                             .quitAfter = 1.0});
}

} // namespace

QLS_PLAYER_QUIT(BM_PlainClipThenWaiting);
QLS_PLAYER_QUIT(BM_TransportStreamOf129536Programs);
QLS_PLAYER_QUIT(BM_Mp3BehindA100MBPrivateFrame);
BENCHMARK_MAIN();
