// Archivist as a user meets it from a terminal: without a display a question about replacing an
// archive takes its safe answer and a start without a folder says why no picker opens, both
// with status 1; on a display Ctrl-C or SIGTERM ends it while a box waits, and a progress window
// another program destroys stops the job with one line that says why (or stops it all the same
// when that line cannot be printed); a folder listing that fails midway stops the job and says
// why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program/XvfbSession.h"
#include "support/BrokenPipe.h"
#include "support/TempFolder.h"
#include "tools/ToolFailureBox.h"

namespace {

// The UTF-8 bytes of a text (this file's literals are code page 932).
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

TEST(ArchivistProgram, WithoutADisplayNothingIsWrittenAndStderrSaysWhy)
{
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> lines;  // what stderr says, in this order
    } cases[] = {
        {"an archive to replace: the question takes its safe answer",
         {"Game"},
         {Utf8(u8"確認: 出力ファイルと同名のファイルがあります.\n上書きして続行しますか？\n"),
          Utf8(u8"確認: 画面がないため確認できません. 既存のファイルはそのままにして終了します.\n")}},
        {"no folder: the picker has nothing to show on",
         {},
         {Utf8(u8"Archivist フォルダ圧縮: no display to choose on\n"),
          kNoDisplayLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        std::filesystem::create_directory(folder.Host("Game"));
        folder.Write("Game/Start.qsn", "@CED\r\n");
        folder.Write("game.DAT", "old");
        const CToolOutcome run = RunToolWithoutDisplay(QLS_ARCHIVIST_PATH, folder, c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(folder.Read("game.DAT"), "old");
        const std::string& output = run.output;
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            at = output.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\nin\n" << output;
            at += line.size();
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), 3) << "no temporary left";
    }
}

// A listing that fails midway (a damaged disk, a network mount gone) would leave the folder's
// files after that point out of the archive.
TEST(ArchivistProgram, AFolderListingThatFailsMidwayStopsTheJobAndSaysWhy)
{
    CTempFolder folder;
    std::filesystem::create_directories(folder.Host("Game/sub"));
    folder.Write("Game/Start.qsn", "@CED\r\n");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        folder.Write(std::string("Game/sub/") + name, "text");
    const CToolOutcome run = RunToolWithoutDisplay(QLS_ARCHIVIST_PATH, folder, {"Game"}, {},
                                                   {{"LD_PRELOAD", QLS_TEST_FAILING_LISTING},
                                                    {"QLS_FAILING_LISTING_FOLDER", "sub"},
                                                    {"QLS_FAILING_LISTING_AFTER", "4"},
                                                    {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Utf8(u8"エラー: フォルダの圧縮に失敗しました.\nsub\nInput/output error\n"));
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Game.dat")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), 2) << "no temporary left";
}

TEST(ArchivistProgram, SigtermEndsItWhileItsErrorBoxWaits)
{
    CXvfbSession session;
    std::string reason;
    ASSERT_TRUE(session.Start(reason)) << reason;
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("Game"));
    folder.Write("Game/a.txt", "text");
    ASSERT_EQ(::mkfifo(folder.Host("Game/pipe").c_str(), 0644), 0);  // stops the job with a box
    ASSERT_NO_FATAL_FAILURE(ExpectSigtermEndsTheToolAtItsFailureBox(QLS_ARCHIVIST_PATH, session, folder, {"Game"}));
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Game.dat")));
}

// Also when its line cannot be printed (started from a launcher whose log has gone): the job
// stops all the same and leaves no temporary behind.
TEST(ArchivistProgram, AProgressWindowAnotherProgramDestroysStopsTheJobAndSaysWhy)
{
    for (const bool stderrGone : {false, true}) {
        SCOPED_TRACE(stderrGone ? "stderr a broken pipe" : "stderr a file");
        CXvfbSession session;
        std::string reason;
        ASSERT_TRUE(session.Start(reason)) << reason;
        CTempFolder folder;
        std::filesystem::create_directory(folder.Host("Game"));
        // Enough to pack for seconds, so the window is destroyed while the job runs.
        std::string text;
        for (std::uint32_t word = 1; text.size() < (8u << 20); word = word * 1103515245u + 12345u)
            text += std::to_string(word);
        folder.Write("Game/a.txt", text);
        folder.Write("Game/b.txt", text);
        const CBrokenPipe brokenPipe;
        CToolRun run;
        run.arguments = {"Game"};
        run.workingFolder = folder.Host();
        run.environment = {{"DISPLAY", session.Name()}, {"SDL_VIDEODRIVER", std::nullopt}};
        if (stderrGone) {
            ASSERT_GE(brokenPipe.WriteEnd(), 0);
            run.start.outputDescriptor = brokenPipe.WriteEnd();
        } else {
            run.output = folder.Host("output.txt");
        }
        const pid_t pid = StartTool(QLS_ARCHIVIST_PATH, run);
        ASSERT_GT(pid, 0);
        unsigned long window = 0;
        ASSERT_TRUE(CXvfbSession::WaitFor([&] {
            window = session.FindWindow(Utf8(u8"進行状況..."));
            return window != 0;
        }, 120)) << "no progress window: " << folder.Read("output.txt");
        session.DestroyWindow(window);
        EXPECT_EQ(WaitToolExit(pid, 120), 1) << "141: SIGPIPE";
        if (!stderrGone) {
            EXPECT_EQ(folder.Read("output.txt"),
                      Utf8(u8"エラー: 進行状況のウィンドウがほかのプログラムに閉じられたので、圧縮を中止しました.\n"));
        }
        EXPECT_FALSE(std::filesystem::exists(folder.Host("Game.dat")));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), stderrGone ? 1 : 2)
            << "no temporary left";
        session.Stop();
    }
}

}  // namespace
