// A quit signal while the player works on a picture of huge sides or a large archive member, as
// the user's reports had it: a PNG as the save page's background, a clickable map whose two
// pictures are generated, a member of a pack archive unpacked. The signal goes once the work is
// seen under way (the player's memory or its reads have grown); the play then ends within a
// few seconds, its files are written, and the script line after the long one never runs.
#include "core/program/PlayerProcess.h"
#include "support/PlainPng.h"
#include "support/SavePageLines.h"
#include "support/ZeroMemberArchive.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// From the quit to the end, at most: the answer took 0.2 to 0.5 s in the sanitized build of an
// idle machine and 1.2 to 4.6 s at load 20 on two cores (most of it the sanitizer's own work on
// the gigabyte given back); the work it cuts short ran on for 20 to 25 s on the idle machine.
constexpr int kPictureQuitAnswerSeconds = 10;

// A number field of a /proc file of the process ("VmRSS:" of status, "rchar:" of io); 0 when
// it cannot be read.
std::uint64_t ProcField(pid_t pid, const char* file, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string field;
    std::uint64_t value = 0;
    while (in >> field) {
        if (field == name && in >> value)
            return value;
    }
    return 0;
}

std::uint64_t ResidentMiB(pid_t pid) { return ProcField(pid, "status", "VmRSS:") / 1024; }
std::uint64_t ReadMiB(pid_t pid) { return ProcField(pid, "io", "rchar:") >> 20; }

struct CQuitPlay {
    bool underWay = false;  // the work was seen under way before the quit
    int status = -1;        // -1: still playing at the bound, and killed there
    double seconds = 0;     // from the quit to the end
    std::string settings;
    std::string output;
};

// Plays the game folder "game" of folder ("T" in its scripts) headless; once underWay holds for
// the player (looked at every 10 ms, for at most two minutes) sends SIGTERM and waits for the
// end, at most kPictureQuitAnswerSeconds.
CQuitPlay QuitWhile(const CTempFolder& folder, const std::function<bool(pid_t)>& underWay)
{
    CQuitPlay played;
    const pid_t pid = StartHeadless(folder, "T");
    if (pid <= 0)
        return played;
    for (int tick = 0; tick < 12000 && !played.underWay; ++tick) {
        played.underWay = underWay(pid);
        if (!played.underWay)
            ::usleep(10000);
    }
    const CSignalledEnd end = EndBySignal(pid, SIGTERM, kPictureQuitAnswerSeconds);
    played.seconds = end.seconds;
    played.status = end.status;
    played.settings = folder.Read("T.INI");
    played.output = folder.Read("output.txt");
    return played;
}

// The game: its start script runs the long line, then a line that would mark the settings, then
// waits.
void WriteGame(const CTempFolder& folder, const std::string& longLine)
{
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GSS = \"T\\Start.qsn\"\r\n");
    folder.Write("game/Start.qsn", longLine + "\r\n@FWN \"went\", 1\r\n@CWT 600000\r\n@CED\r\n");
}

void ExpectAnsweredWithFilesWritten(const CQuitPlay& played)
{
    ASSERT_TRUE(played.underWay) << "the work was never seen under way\n" << played.output;
    EXPECT_EQ(played.status, 0) << "still playing " << kPictureQuitAnswerSeconds << " s after the quit\n" << played.output;
    EXPECT_LT(played.seconds, kPictureQuitAnswerSeconds);
    EXPECT_NE(played.settings.find("System.ScreenMode=0\r\n"), std::string::npos) << played.settings;
    EXPECT_EQ(played.settings.find("Game.went"), std::string::npos) << played.settings;
}

TEST(PictureQuitTest, AQuitWhileAHugePngOpensTheSavePageEndsThePlay)
{
    // 16000 x 16000 pixels of one colour, a few megabytes of PNG: a gigabyte as a picture.
    CTempFolder folder;
    WriteGame(folder, "@MNF 11");
    folder.Write("game/Big.png", PlainPng(16000, 16000, 0x406080));
    std::vector<std::string> page = SavePageLines(1, 1, 1, false);
    page.front() = "$SVW=\"T\\Big.png\",\"T\\Big.png\"";
    std::string qsv = "$CGF=\"<8*8:000000>\"\r\n#ALL=0,0\r\n";
    for (const std::string& line : page)
        qsv += line + "\r\n";
    folder.Write("game/Game.qsv", qsv);

    const CQuitPlay played = QuitWhile(folder, [](pid_t pid) { return ResidentMiB(pid) > 400; });
    ExpectAnsweredWithFilesWritten(played);
}

TEST(PictureQuitTest, AQuitWhileAClickableMapMakesTwoHugeGeneratedPicturesEndsThePlay)
{
    // Two generated pictures of 8000 x 8000 (256 MB each) of one region.
    CTempFolder folder;
    WriteGame(folder, "@LLP 1, 0, 0, \"T\\Map.qcm\"");
    folder.Write("game/Map.qcm", "$CMG = \"<8000*8000:FFFFFF>\", \"<8000*8000:FFFFFF>\"\r\n");
    const CQuitPlay played = QuitWhile(folder, [](pid_t pid) { return ResidentMiB(pid) > 300; });
    ExpectAnsweredWithFilesWritten(played);
}

TEST(PictureQuitTest, AQuitWhileAPackArchiveMemberIsUnpackedEndsThePlay)
{
    // A packed member of a gigabyte as a picture: a stream of zero bytes, each 17 of which
    // unpack to 24 zero bytes. The archive holds nothing but zeros after its table, so it takes
    // no disk; the old reader took all its 760 MB in and unpacked them before it looked again.
    CTempFolder folder;
    WriteGame(folder, "@LLD 0, \"T\\Data\\Big.bmp\"");
    WriteZeroMemberArchive(folder.Host("game/Data.dat"), "big.bmp", 1u << 30);

    const CQuitPlay played = QuitWhile(folder, [](pid_t pid) { return ReadMiB(pid) > 16; });
    ExpectAnsweredWithFilesWritten(played);
}

}  // namespace
