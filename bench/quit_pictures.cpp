// A quit while the player works on a picture of huge sides or a large archive member, the cases
// of the users' reports, each against a plain game whose first frame waits, quit at the same
// moment (the anchor: the same machine's plain end). The quit goes while the work is under way
// (in every row it takes several seconds more): a 16000 x 16000 PNG of one colour (4.9 MB) as
// the save page's background, a clickable map of two generated pictures of 16000 x 16000, and
// a member of 1.5 GB of a pack archive, packed (zero bytes, each 17 unpacking to 24: the
// archive holds nothing but zeros after its table, so it takes no disk).
#include "bench/PlayerQuit.h"
#include "support/PlainPng.h"
#include "support/SavePageLines.h"
#include "support/ZeroMemberArchive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A game whose start script runs the line, then waits ten minutes.
void GameOfLine(const std::filesystem::path& game, const std::string& line)
{
    bench_quit::WriteBytes(game / "Game.qls", "$GSS = \"G\\Start.qsn\"\r\n");
    bench_quit::WriteBytes(game / "Start.qsn", line + "\r\n@CWT 600000\r\n@CED\r\n");
}

constexpr std::uint32_t kMemberBytes = 1536u << 20;

void BM_PlainWaitingGame(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) { GameOfLine(game, "@CWT 1"); },
                             .quitAfter = 2.0});
}

void BM_Png16000x16000AsTheSavePagesBackground(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 GameOfLine(game, "@MNF 11");
                                 bench_quit::WriteBytes(game / "Big.png", PlainPng(16000, 16000, 0x406080));
                                 std::vector<std::string> page = SavePageLines(1, 1, 1, false);
                                 page.front() = "$SVW=\"G\\Big.png\",\"G\\Big.png\"";
                                 std::string qsv = "$CGF=\"<8*8:000000>\"\r\n#ALL=0,0\r\n";
                                 for (const std::string& line : page)
                                     qsv += line + "\r\n";
                                 bench_quit::WriteBytes(game / "Game.qsv", qsv);
                             },
                             .quitAfter = 2.0});
}

void BM_ClickableMapOfTwo16000x16000GeneratedPictures(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 GameOfLine(game, "@LLP 1, 0, 0, \"G\\Map.qcm\"");
                                 const std::string picture = "\"<16000*16000:FFFFFF>\"";
                                 const std::string map = "$CMG = " + picture + ", " + picture + "\r\n";
                                 bench_quit::WriteBytes(game / "Map.qcm", map);
                             },
                             .quitAfter = 2.0});
}

void BM_PackedArchiveMemberOf1_5GB(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 GameOfLine(game, "@LLD 0, \"G\\Data\\Big.bmp\"");
                                 WriteZeroMemberArchive(game / "Data.dat", "big.bmp", kMemberBytes);
                             },
                             .quitAfter = 1.0});
}

} // namespace

QLS_PLAYER_QUIT(BM_PlainWaitingGame);
QLS_PLAYER_QUIT(BM_Png16000x16000AsTheSavePagesBackground);
QLS_PLAYER_QUIT(BM_ClickableMapOfTwo16000x16000GeneratedPictures);
QLS_PLAYER_QUIT(BM_PackedArchiveMemberOf1_5GB);
BENCHMARK_MAIN();
