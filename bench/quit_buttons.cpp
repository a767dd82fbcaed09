// A quit while the player loads a ".qbt" of 100,000 buttons (each named on four key lines, 8.5 MB)
// onto a layer with "@LLP", sent at moments within the load and after it, against a plain game
// whose first frame waits, quit at the same moment (the anchor: the same machine's plain end).
#include "bench/PlayerQuit.h"

#include <string>

namespace {

void WaitingGame(const std::filesystem::path& game, const char* firstLine)
{
    bench_quit::WriteBytes(game / "Game.qls", "$GSS = \"G\\Start.qsn\"\r\n");
    bench_quit::WriteBytes(game / "Start.qsn", std::string(firstLine) + "@CWT 600000\r\n@CED\r\n");
}

void ButtonsGame(const std::filesystem::path& game)
{
    WaitingGame(game, "@LLP 1, 0, 0, \"G\\B.qbt\"\r\n");
    std::string buttons = "$CGF = \"<40*20:FF0000>\", \"<40*20:00FF00>\", \"<40*20:0000FF>\"\r\n";
    for (int i = 1; i <= 100000; ++i) {
        const std::string n = std::to_string(i);
        buttons += "#BFC = " + n + "\r\n#BPS = " + n + ", " + std::to_string(i % 600) + ", " +
                   std::to_string(i % 400) + "\r\n#BAB = " + n + ", 40, 20\r\n#BNP = " + n + ", 0, 0, 1, 2\r\n";
    }
    bench_quit::WriteBytes(game / "B.qbt", buttons);
}

void BM_PlainWaitingGame(benchmark::State& state, double quitAfter)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) { WaitingGame(game, ""); },
                             .quitAfter = quitAfter});
}

void BM_ButtonsOf100000(benchmark::State& state, double quitAfter)
{
    ReportPlayerQuit(state, {.make = ButtonsGame, .quitAfter = quitAfter});
}

} // namespace

BENCHMARK_CAPTURE(BM_PlainWaitingGame, at_0_2s, 0.2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWaitingGame, at_1s, 1.0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ButtonsOf100000, at_0_2s, 0.2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ButtonsOf100000, at_0_4s, 0.4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ButtonsOf100000, at_1s, 1.0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ButtonsOf100000, at_5s, 5.0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
