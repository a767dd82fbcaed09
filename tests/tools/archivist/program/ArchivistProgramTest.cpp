// Archivist as a user meets it from a terminal: without a display a question about replacing an
// archive takes its safe answer and a start without a folder says why no picker opens, both
// with status 1; on a display Ctrl-C or SIGTERM ends it while a box waits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program/XvfbSession.h"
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

}  // namespace
