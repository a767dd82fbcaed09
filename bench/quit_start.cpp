// A quit while the player starts (before its first frame): a project file of 200,000
// declarations and a start script of 2,000,000 distinct lines, each against a plain game whose
// first frame waits, quit at the same moment (the anchor: the same machine's plain end).
#include "bench/PlayerQuit.h"

#include <string>

namespace {

// A game whose start script waits ten minutes.
void WaitingGame(const std::filesystem::path& game)
{
    bench_quit::WriteBytes(game / "Game.qls", "$GSS = \"G\\Start.qsn\"\r\n");
    bench_quit::WriteBytes(game / "Start.qsn", "@CWT 600000\r\n@CED\r\n");
}

void BM_PlainWaitingGame(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = WaitingGame, .quitAfter = 1.0});
}

void BM_ProjectFileOf200000Declarations(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 WaitingGame(game);
                                 std::string project = "$GSS = \"G\\Start.qsn\"\r\n";
                                 // Names no variable may have: each line is reported as it is read.
                                 for (int i = 0; i < 200000; ++i)
                                     project += "@CDG #g" + std::to_string(i) + "\r\n";
                                 bench_quit::WriteBytes(game / "Game.qls", project);
                             },
                             .quitAfter = 1.0});
}

void BM_StartScriptOf2000000Lines(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 WaitingGame(game);
                                 std::string script;
                                 for (int i = 0; i < 2000000; ++i)
                                     script += "@CSS #abcd, " + std::to_string(i) + "\r\n";
                                 script += "@CED\r\n";
                                 bench_quit::WriteBytes(game / "Start.qsn", script);
                             },
                             .quitAfter = 1.0});
}

} // namespace

QLS_PLAYER_QUIT(BM_PlainWaitingGame);
QLS_PLAYER_QUIT(BM_ProjectFileOf200000Declarations);
QLS_PLAYER_QUIT(BM_StartScriptOf2000000Lines);
BENCHMARK_MAIN();
