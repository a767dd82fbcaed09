// Archivist's command line and its progress window, headless; its picker on a display that refuses the window.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/program/XvfbSession.h"
#include "foundation/files/DataFile.h"
#include "platform/fs/HostPath.h"
#include "platform/toolshell/ToolInterrupt.h"
#include "platform/toolshell/ToolPicker.h"
#include "platform/toolshell/ToolWindow.h"
#include "tools/archivist/FakePackReporter.h"
#include "tools/archivist/app/ArchivistApp.h"
#include "tools/archivist/app/ProgressDialog.h"

namespace {

namespace fs = std::filesystem;

const std::string kDropMessage = "圧縮するフォルダをドラッグ＆ドロップしてください.";
const std::string kManyMessage = "複数のフォルダをドラッグ＆ドロップすることはできません.";

// The working folder for one test, restored after.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : m_Before(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(m_Before); }

private:
    fs::path m_Before;
};

class ArchivistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qls-archivist-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Host = pattern;
        fs::create_directories(m_Host / "Game" / "bgm");
        std::ofstream(m_Host / "Game" / "GAME.QLS", std::ios::binary) << "#GTL=title\r\n";
        std::ofstream(m_Host / "Game" / "bgm" / "a.txt", std::ios::binary) << std::string(3000, 'q');
        ClearHostPathCache();
    }
    void TearDown() override { fs::remove_all(m_Host); }

    fs::path m_Host;
};

TEST_F(ArchivistTest, CommandLineArguments)
{
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* workingFolder; // below the temporary folder
        int exit;
        std::string message;        // the first message ("" = none before the success)
        bool packed;                // Game.dat written beside Game
    };
    const Case cases[] = {
        {"a folder", {"Game"}, "", kArchivistDone, "", true},
        {"a folder with its trailing slash", {"Game/"}, "", kArchivistDone, "", true},
        {"the working folder", {"."}, "Game", kArchivistDone, "", true},
        {"a folder through ..", {"../../Game/bgm/.."}, "Game/bgm", kArchivistDone, "", true},
        {"enclosing quotes", {"\"Game\""}, "", kArchivistDone, "", true},
        {"a file", {"Game/GAME.QLS"}, "", kArchivistFailed, kDropMessage, false},
        {"nothing there", {"Missing"}, "", kArchivistFailed, kDropMessage, false},
        {"two folders", {"Game", "Game/bgm"}, "", kArchivistFailed, kManyMessage, false},
        {"the root", {"/"}, "", kArchivistFailed, "ルートフォルダは圧縮できません. ", false},
        // SDL's dummy driver: the picker has nothing to show on, which is no cancel.
        {"no folder and no display to choose on", {}, "", kArchivistFailed, "ウィンドウを開けません: no display", false},
    };
    for (const Case& c : cases) {
        WorkingFolder working(m_Host / c.workingFolder);
        FakeReporter reporter;
        EXPECT_EQ(RunArchivist(c.arguments, reporter), c.exit) << c.what;
        ASSERT_FALSE(reporter.messages.empty()) << c.what;
        if (c.packed) {
            EXPECT_EQ(reporter.messages[0].caption, "圧縮成功！") << c.what;
            EXPECT_TRUE(fs::exists(m_Host / "Game.dat")) << c.what;
        } else {
            EXPECT_EQ(reporter.messages[0].text, c.message) << c.what;
            EXPECT_EQ(reporter.messages[0].caption, "エラー") << c.what;
            EXPECT_EQ(reporter.messages[0].kind, PackMessageKind::kWarning) << c.what;
            EXPECT_FALSE(fs::exists(m_Host / "Game.dat")) << c.what;
        }
        fs::remove(m_Host / "Game.dat");
        ClearHostPathCache();
    }
}

TEST_F(ArchivistTest, WorkingFolderPacksBesideItselfAndReadsBackThroughDataFile)
{
    {
        WorkingFolder working(m_Host / "Game");
        FakeReporter reporter;
        ASSERT_EQ(RunArchivist({"."}, reporter), kArchivistDone);
    }
    fs::remove_all(m_Host / "Game");
    ClearHostPathCache();
    std::string engine;
    ASSERT_TRUE(HostToEnginePath(m_Host.string(), engine));
    CDataFile file;
    ASSERT_EQ(file.Read(engine + "\\Game\\Bgm\\A.TXT"), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetMemory()), file.GetSize()), std::string(3000, 'q'));
    CDataFile project;
    ASSERT_EQ(project.Read(engine + "\\game\\game.qls"), 0);
    EXPECT_EQ(project.GetSize(), 12u);
}

TEST_F(ArchivistTest, NoArgumentAsksThePicker)
{
    std::string engine;
    ASSERT_TRUE(HostToEnginePath((m_Host / "Game").string(), engine));
    CToolPickRequest asked;
    SetToolPickResponder([&](const CToolPickRequest& request, std::string& path) {
        asked = request;
        path = engine;
        return true;
    });
    FakeReporter reporter;
    EXPECT_EQ(RunArchivist({}, reporter), kArchivistDone);
    EXPECT_EQ(asked.kind, QToolPickKind::Folder);
    EXPECT_EQ(asked.title, "Archivist フォルダ圧縮");
    EXPECT_EQ(asked.prompt, "圧縮するフォルダを選択してください.");
    EXPECT_TRUE(fs::exists(m_Host / "Game.dat"));

    // Cancelled: nothing said, nothing written.
    fs::remove(m_Host / "Game.dat");
    SetToolPickResponder([](const CToolPickRequest&, std::string&) { return false; });
    FakeReporter cancelled;
    EXPECT_EQ(RunArchivist({}, cancelled), kArchivistDone);
    EXPECT_TRUE(cancelled.messages.empty());
    EXPECT_FALSE(fs::exists(m_Host / "Game.dat"));
    SetToolPickResponder({});
}

TEST(ArchivistPicker, APickerWindowThatCannotOpenOnADisplayIsNoCancel)
{
    // A display is there but refuses the picker's window: no cancel either, the user learns why
    // nothing was packed and the status says it failed.
    // In a fresh process of its own, which runs the case anew with an X server of its own: the
    // window system it starts stays on that display, and one that an earlier case of this
    // program started without a display (which a forked child would keep) plays no part.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CXvfbSession session;
    std::string reason;
    if (!session.Start(reason))
        GTEST_SKIP() << "no X server: " << reason;
    const auto pickWithoutWindow = [&session] {
        ::setenv("DISPLAY", session.Name().c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        SetToolWindowOpenFault("BadAlloc (insufficient resources for operation)");
        FakeReporter reporter;
        const int status = RunArchivist({}, reporter);
        for (const ReportedMessage& message : reporter.messages)
            std::fprintf(stderr, "%s\n", message.text.c_str());
        session.Stop();
        std::_Exit(status);
    };
    EXPECT_EXIT(pickWithoutWindow(), testing::ExitedWithCode(kArchivistFailed),
                "ウィンドウを開けません: BadAlloc \\(insufficient resources for operation\\)");
}

TEST(PercentText, FromThePosition)
{
    struct Case {
        int pos, low, high;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 100, "0%"},   {55, 0, 100, "55%"}, {100, 0, 100, "100%"},
        {150, 0, 100, "50%"}, {15, 10, 20, "50%"}, {5, 5, 5, "0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakePercentText(c.pos, c.low, c.high), c.text) << c.pos;
}

TEST(ProgressDialog, PercentRepaintAndCancel)
{
    CProgressDialog dialog;
    ASSERT_TRUE(dialog.Create()); // SDL's dummy driver gives a window
    dialog.SetRange(0, 100);
    dialog.SetStatus("bgm\\a.oggを読み込んでいます");
    EXPECT_EQ(dialog.GetPercentText(), " 0 %"); // until the first position
    dialog.SetPos(55);
    EXPECT_EQ(dialog.GetPercentText(), "55%");
    dialog.SetPos(100);
    EXPECT_EQ(dialog.GetPercentText(), "100%");
    EXPECT_FALSE(dialog.CheckCancelButton());

    // Ctrl-C: a cancel, and the tool is ending: it stays one.
    std::raise(SIGINT);
    EXPECT_TRUE(dialog.CheckCancelButton());
    EXPECT_TRUE(dialog.CheckCancelButton());
    ResetToolQuitSignalsForTest();
}

} // namespace
