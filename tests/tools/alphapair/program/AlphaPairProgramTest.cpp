// AlphaPair on a display: Ctrl-C or SIGTERM while a failure box waits ends the job there; the
// pictures left get no boxes of their own that would wait for an answer again. Headless, a
// SIGTERM while a picture converts lets it finish, stops the job and ends it with status 1, the
// summary saying how many pictures were left; pictures named convert without a window, and a
// start without one says why no picker opens and ends with status 1. A line that cannot be
// printed stops nothing, and a file-size limit fails a picture's write as a full disk does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/program/XvfbSession.h"
#include "support/Bmp24.h"
#include "support/BrokenPipe.h"
#include "support/TempFolder.h"
#include "tools/ToolFailureBox.h"
#include "tools/ToolProcess.h"

namespace {

// A 24-bit BMP of one grey, large enough that converting it takes a while.
std::string GreyBmp(int side, std::uint8_t grey)
{
    const std::uint32_t pixel = grey * 0x010101u;
    return MakeBmp24(side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, pixel));
}

// True once the process has read at least bytes in all (/proc/<pid>/io's rchar); false when it
// ended first, or after a minute.
bool WaitUntilItHasRead(pid_t pid, std::uint64_t bytes)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    for (int tries = 0; tries < 60000; ++tries) {
        std::ifstream status(proc + "/status");
        std::string line;
        bool alive = false;
        while (std::getline(status, line))
            if (line.starts_with("State:"))
                alive = line.find('Z') == std::string::npos;
        if (!alive)
            return false;
        std::ifstream io(proc + "/io");
        std::string name;
        std::uint64_t count = 0;
        while (io >> name >> count)
            if (name == "rchar:" && count >= bytes)
                return true;
        ::usleep(1000);
    }
    return false;
}

TEST(AlphaPairProgram, SigtermWhileAPictureConvertsStopsTheJobWithStatusOne)
{
    CTempFolder folder;
    folder.Write("firstb.bmp", GreyBmp(1200, 40));
    folder.Write("firstw.bmp", GreyBmp(1200, 200));
    folder.Write("secondb.bmp", GreyBmp(4, 40));
    folder.Write("secondw.bmp", GreyBmp(4, 200));
    CToolRun run;
    run.arguments = {"firstb.bmp", "secondb.bmp"};
    run.workingFolder = folder.Host();
    run.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    run.output = folder.Host("output.txt");
    const pid_t pid = StartTool(QLS_ALPHAPAIR_PATH, run);
    ASSERT_GT(pid, 0);
    // The signal comes once the first picture has begun: the tool has read more than that
    // picture's 4 MB (its start reads about half a megabyte), so a loaded machine that starts it
    // late cannot make the signal come before the first picture.
    const bool begun = WaitUntilItHasRead(pid, std::filesystem::file_size(folder.Host("firstb.bmp")));
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(begun) << "the first picture never began";
    EXPECT_EQ(WaitToolExit(pid, 120), 1) << folder.Read("output.txt");
    EXPECT_FALSE(std::filesystem::exists(folder.Host("second.QGA"))) << "the job went on after the signal";
    const std::string stopped = reinterpret_cast<const char*>(u8"\n中断しました. 残りの 1 個の画像ファイルは変換していません.\n");
    EXPECT_NE(folder.Read("output.txt").find(stopped), std::string::npos) << folder.Read("output.txt");
}

TEST(AlphaPairProgram, WithoutADisplayPicturesNamedAreConvertedAndAPickerStartSaysWhyNot)
{
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        std::string said;  // on stderr
        bool converted;    // pair.QGA written
    } cases[] = {
        {"a picture named: no window needed", {"pairb.bmp"}, 0,
         reinterpret_cast<const char*>(u8"変換終了: 1 個の画像ファイルをQGAファイルに変換しました. （失敗： 0 個）\n"), true},
        {"no picture: the picker has nothing to show on", {}, 1,
         reinterpret_cast<const char*>(u8"変換したいファイルを選択してください.: no display to choose on\n") + kNoDisplayLine,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        folder.Write("pairb.bmp", GreyBmp(4, 40));
        folder.Write("pairw.bmp", GreyBmp(4, 200));
        const CToolOutcome run = RunToolWithoutDisplay(QLS_ALPHAPAIR_PATH, folder, c.arguments);
        EXPECT_EQ(run.status, c.status);
        const std::string& output = run.output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
        EXPECT_EQ(std::filesystem::exists(folder.Host("pair.QGA")), c.converted);
    }
}

// Started from a launcher whose log has gone: a failure's line that cannot be printed does not
// end the job, and the pictures after it are converted.
TEST(AlphaPairProgram, WithStderrABrokenPipeAFailuresLineDoesNotStopTheJob)
{
    CTempFolder folder;
    folder.Write("lonelyb.bmp", GreyBmp(4, 40)); // no lonelyw.bmp: a failure, said on stderr
    folder.Write("pairb.bmp", GreyBmp(4, 40));
    folder.Write("pairw.bmp", GreyBmp(4, 200));
    const CBrokenPipe stderrGone;
    ASSERT_GE(stderrGone.WriteEnd(), 0);
    ChildStart start;
    start.outputDescriptor = stderrGone.WriteEnd();
    const CToolOutcome run = RunToolWithoutDisplay(QLS_ALPHAPAIR_PATH, folder, {"lonelyb.bmp", "pairb.bmp"}, start);
    EXPECT_EQ(run.status, 1) << "1: one picture failed; 141: SIGPIPE";
    EXPECT_TRUE(std::filesystem::exists(folder.Host("pair.QGA")));
}

// A file-size limit (ulimit -f) fails a picture's write as a full disk does: the old picture
// stays, the failure is said, no temporary is left, and the pictures within the limit are made.
TEST(AlphaPairProgram, AFileSizeLimitFailsTheWriteAndKeepsTheOldPicture)
{
    constexpr rlim_t kLimit = 1024;
    CTempFolder folder;
    folder.Write("largeb.bmp", GreyBmp(100, 40)); // a picture of some kilobytes
    folder.Write("largew.bmp", GreyBmp(100, 200));
    folder.Write("large.QGA", "old");
    folder.Write("smallb.bmp", GreyBmp(4, 40));
    folder.Write("smallw.bmp", GreyBmp(4, 200));
    ChildStart start;
    start.fileSizeLimit = kLimit;
    const CToolOutcome run = RunToolWithoutDisplay(QLS_ALPHAPAIR_PATH, folder, {"largeb.bmp", "smallb.bmp"}, start);
    EXPECT_EQ(run.status, 1) << "153: SIGXFSZ";
    EXPECT_NE(run.output.find("large.QGA"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
    EXPECT_EQ(folder.Read("large.QGA"), "old");
    EXPECT_TRUE(std::filesystem::exists(folder.Host("small.QGA")));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Host()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".qls-")) << "left: " << entry.path();
}

TEST(AlphaPairProgram, SigtermWhileAFailureBoxWaitsEndsTheJob)
{
    CXvfbSession session;
    std::string reason;
    ASSERT_TRUE(session.Start(reason)) << reason;
    CTempFolder folder;
    // A 1 x 1 picture of 24 bits.
    const std::string bmp("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
                          "\0\0\0\0\x04\0\0\0\x13\x0B\0\0\x13\x0B\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0", 58);
    folder.Write("pairb.bmp", bmp);
    folder.Write("pairw.bmp", bmp);
    // A name without the b/w letter fails with a box; a good pair, another failure follow.
    ASSERT_NO_FATAL_FAILURE(
        ExpectSigtermEndsTheToolAtItsFailureBox(QLS_ALPHAPAIR_PATH, session, folder, {"one.bmp", "pairb.bmp", "two.bmp"}));
    EXPECT_FALSE(std::filesystem::exists(folder.Host("pair.QGA"))) << "the job went on after the signal";
}

}  // namespace
