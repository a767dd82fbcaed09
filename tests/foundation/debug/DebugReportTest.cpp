/*
 * Checks the debug report functions by reading, through a CDebugLineCapture, the lines each one
 * adds to the debug window, along with the window's open and raise counts and what reaches stderr.
 * Whether a report reaches the window depends on three process-wide states: the debug output flag,
 * an open window and the full-screen flag. The table-driven test walks all eight combinations for
 * every report. Other tests cover the kept history replayed on a user's opening, literal text,
 * cutting at 511 bytes, path slashes, replacing a closed window and the window factory.
 */
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugReport.h"
#include "foundation/window/FullScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Restores the process-wide flags the reports read.
class DebugReportTest : public ::testing::Test {
protected:
    // Runs after every test, including one that set a flag and then failed, so the next test
    // starts with debug output off and outside full screen.
    void TearDown() override
    {
        SetDebugOutputFlag(false);
        SetFullScreenFlag(false);
    }
    CDebugLineCapture m_Capture;
};

// Which states let a line through, as checked below: Flag needs the debug output flag and an open
// window, and WhenOpen only an open window. Always shows whenever a window is open or the game is
// not in full screen, opening a window itself in that case.
enum class Gate { Flag, Always, WhenOpen };

struct ReportCase {
    const char* name;
    std::function<void()> report;
    std::string line;
    Gate gate;
};

// ReportScriptLine and ReportSubCallLine pad the number to three digits, so 7 shows as [007]; the
// F variants run their arguments through a printf-style format, so %03d with 4 gives 004.
std::vector<ReportCase> AllReports()
{
    return {
        {"ReportLoading", [] { ReportLoading("a.qms"); }, ">> a.qms を読み込んでいます.", Gate::Flag},
        {"ReportMissingFile", [] { ReportMissingFile("b.bmp"); }, "【エラー】 ファイル b.bmp が見つかりません.",
         Gate::Always},
        {"ReportWarning", [] { ReportWarning("w%d", 1); }, "【警告】 w1", Gate::Flag},
        {"ReportScriptLine", [] { ReportScriptLine(7, "@CWT 5"); }, "[007] @CWT 5", Gate::Flag},
        {"ReportSubCallLine", [] { ReportSubCallLine(7, "T"); }, "→ [007] T", Gate::WhenOpen},
        {"ReportError", [] { ReportError("e"); }, "【エラー】 e", Gate::Always},
        {"ReportErrorF", [] { ReportErrorF("e%s", "f"); }, "【エラー】 ef", Gate::Always},
        {"ReportDebugLine", [] { ReportDebugLine("d"); }, "d", Gate::Flag},
        {"ReportDebugLineF", [] { ReportDebugLineF("%03d", 4); }, "004", Gate::Flag},
    };
}

TEST_F(DebugReportTest, GatingByFlagWindowAndFullScreen)
{
    for (const ReportCase& c : AllReports()) {
        for (int flag = 0; flag < 2; ++flag) {
            for (int open = 0; open < 2; ++open) {
                for (int full = 0; full < 2; ++full) {
                    SCOPED_TRACE(testing::Message() << c.name << " flag=" << flag << " open=" << open
                                                    << " fullscreen=" << full);
                    DeleteDebugWindow();
                    m_Capture.Clear();
                    ClearDebugWindowHistory();
                    if (open)
                        OpenDebugWindow(); // a window opened before full screen stays
                    SetFullScreenFlag(full != 0);
                    SetDebugOutputFlag(flag != 0);

                    c.report();

                    bool added = false;
                    switch (c.gate) {
                    // For example, an Always report with no window and full screen on adds
                    // nothing, while the same report outside full screen opens a window and adds
                    // its line.
                    case Gate::Flag: added = flag && open; break;
                    case Gate::WhenOpen: added = open; break;
                    case Gate::Always: added = open || !full; break;
                    }
                    EXPECT_EQ(m_Capture.Lines(), added ? Lines{c.line} : Lines{});
                    // A window exists afterwards only if one was opened first or an Always report
                    // created one outside full screen; Flag and WhenOpen reports never create one.
                    EXPECT_EQ(HasDebugWindow(), open || (c.gate == Gate::Always && !full));
                    SetFullScreenFlag(false);
                }
            }
        }
    }
}

// Each std::atomic<bool> marks whether its fault was already written to stderr, so the terminal
// gets one line per flag however often the call repeats, while the window gets a line on every
// call.
TEST_F(DebugReportTest, AFaultRepeatedEveryFrameReachesTheTerminalOnceForEachFlag)
{
    std::atomic<bool> first{false};
    std::atomic<bool> second{false};
    testing::internal::CaptureStderr();
    ReportErrorOnTerminalOnce(first, "a");
    ReportErrorOnTerminalOnce(first, "a");
    ReportErrorOnTerminalOnce(second, "b");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), reinterpret_cast<const char*>(u8"エラー: a\nエラー: b\n"));
    EXPECT_EQ(m_Capture.Lines(), (Lines{"【エラー】 a", "【エラー】 a", "【エラー】 b"}));
}

TEST_F(DebugReportTest, ErrorThenWarningSequence)
{
    // No window exists yet: the Flag report with the flag off is dropped, the error opens the only
    // window, and once the flag is on both the warning and the sub-call line appear.
    ReportWarning("dropped");
    ReportError("first");
    ReportWarning("hidden without the flag");
    SetDebugOutputFlag(true);
    ReportWarning("shown %d", 2);
    ReportSubCallLine(12, "@XYZ 1");
    EXPECT_EQ(m_Capture.Lines(), (Lines{"【エラー】 first", "【警告】 shown 2", "→ [012] @XYZ 1"}));
    EXPECT_EQ(m_Capture.OpenCount(), 1);
}

TEST_F(DebugReportTest, TheUsersOpeningShowsTheKeptReportsNewestUpToTheLimit)
{
    // Shift+F12 late in a run: the reports since the start (gated ones too) come first.
    const int count = static_cast<int>(kDebugWindowKeptLines) + 5;
    // kDebugWindowKeptLines + 5 numbered lines plus the missing-file error make six more reports
    // than the history holds.
    for (int i = 0; i < count; ++i)
        ReportDebugLineF("%d", i);
    SetFullScreenFlag(true);
    ReportMissingFile("Pic.bmp"); // no window in full screen: only kept
    SetFullScreenFlag(false);
    // The opening replays the kept history; later reports then follow the usual gates, so the
    // flag-off line is kept but not shown, leaving one line over the limit.
    OpenDebugWindowWithHistory();
    ReportDebugLine("after, flag off");
    SetDebugOutputFlag(true);
    ReportDebugLine("after, flag on");
    const Lines lines = m_Capture.Lines();
    ASSERT_EQ(lines.size(), kDebugWindowKeptLines + 1);
    EXPECT_EQ(lines.front(), "6") << "the oldest six gave way";
    EXPECT_EQ(lines[lines.size() - 3], std::to_string(count - 1));
    EXPECT_EQ(lines[lines.size() - 2], "【エラー】 ファイル Pic.bmp が見つかりません.");
    EXPECT_EQ(lines.back(), "after, flag on");

    // Opened again, it shows all that was kept, the line hidden while the flag was off too.
    m_Capture.CloseByUser();
    m_Capture.Clear();
    OpenDebugWindowWithHistory();
    const Lines again = m_Capture.Lines();
    ASSERT_EQ(again.size(), kDebugWindowKeptLines);
    EXPECT_EQ(again[again.size() - 2], "after, flag off");
    EXPECT_EQ(again.back(), "after, flag on");

    // A window an error opens starts with that error.
    m_Capture.CloseByUser();
    m_Capture.Clear();
    ReportError("new");
    EXPECT_EQ(m_Capture.Lines(), Lines{"【エラー】 new"});
}

// Non-F reports take their text literally, so % sequences print as written, while ReportErrorF
// formats first. Only one final line feed is dropped: a\n\n becomes a\n, and an empty text still
// adds an empty line.
TEST_F(DebugReportTest, TextIsTakenLiterallyAndLosesOneFinalLineFeed)
{
    SetDebugOutputFlag(true);
    ReportError("100% %s %d"); // opens the window
    ReportDebugLine("a\n\n");
    ReportDebugLine("b\n");
    ReportScriptLine(1, "50%");
    ReportSubCallLine(1234, "%n");
    ReportErrorF("%s", "x\n");
    ReportDebugLine("");
    EXPECT_EQ(m_Capture.Lines(),
              (Lines{"【エラー】 100% %s %d", "a\n", "b", "[001] 50%", "→ [1234] %n", "【エラー】 x", ""}));
}

TEST_F(DebugReportTest, FileReportsShowAScriptsNameWithSlashesAndAnInMemoryNameAsIs)
{
    // The window's font draws "\" as a yen sign; the other game files are named with "/".
    SetDebugOutputFlag(true);
    ReportMissingFile("Novel\\Pic.bmp"); // opens the window
    ReportLoading("Novel\\Start.qsn");
    ReportLoading(":Default.qsn");
    EXPECT_EQ(m_Capture.Lines(), (Lines{"【エラー】 ファイル Novel/Pic.bmp が見つかりません.",
                                        ">> Novel/Start.qsn を読み込んでいます.", ">> :Default.qsn を読み込んでいます."}));
}

// The 600-byte line and the formatted error, prefix included, are cut to 511 bytes. The script
// line stops at 510 so its last two-byte character is not split, and that character's 0x5C byte
// stays as it is rather than becoming a slash.
TEST_F(DebugReportTest, LongLinesStopAt511BytesOnACharacterBoundary)
{
    SetDebugOutputFlag(true);
    OpenDebugWindow();
    ReportDebugLine(std::string(600, 'a'));
    // "[001] " is 6 bytes; then 252 two-byte characters end at byte 510, the next would end at 512.
    std::string kanji;
    for (int i = 0; i < 300; ++i)
        kanji += "表"; // second byte 0x5C
    ReportScriptLine(1, kanji);
    ReportErrorF("%s", std::string(1000, 'e').c_str());

    const Lines lines = m_Capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(511, 'a'));
    EXPECT_EQ(lines[1].size(), 510u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "表");
    EXPECT_EQ(lines[2].size(), 511u);
}

// After the user closes the window, a WhenOpen line is dropped and the next error opens a second
// window; the capture holds both windows' lines because it was never cleared.
TEST_F(DebugReportTest, ClosedWindowIsReplacedByTheNextError)
{
    ReportError("one");
    m_Capture.CloseByUser();
    EXPECT_TRUE(IsDebugWindowClosed());
    ReportSubCallLine(1, "dropped while closed");
    ReportError("two");
    EXPECT_FALSE(IsDebugWindowClosed());
    EXPECT_EQ(m_Capture.OpenCount(), 2);
    EXPECT_EQ(m_Capture.Lines(), (Lines{"【エラー】 one", "【エラー】 two"}));
}

// The errors open the window without raising it. Only OpenDebugWindowWithHistory and
// RaiseDebugWindow raise it, and neither does so in full screen or after the user has closed it.
TEST_F(DebugReportTest, OnlyTheUsersOpeningAndTheShellBringAnOpenWindowForward)
{
    RaiseDebugWindow(); // none open: nothing to raise
    ReportError("one");
    ReportError("two"); // errors add lines and leave the stacking alone
    EXPECT_EQ(m_Capture.RaiseCount(), 0);
    OpenDebugWindowWithHistory();
    EXPECT_EQ(m_Capture.RaiseCount(), 1);
    RaiseDebugWindow();
    EXPECT_EQ(m_Capture.RaiseCount(), 2);
    SetFullScreenFlag(true); // not over a full-screen game
    RaiseDebugWindow();
    OpenDebugWindowWithHistory();
    EXPECT_EQ(m_Capture.RaiseCount(), 2);
    SetFullScreenFlag(false);
    m_Capture.CloseByUser();
    RaiseDebugWindow();
    EXPECT_EQ(m_Capture.RaiseCount(), 2);
    EXPECT_EQ(m_Capture.OpenCount(), 1);
}

TEST_F(DebugReportTest, ReportsWithoutAnyWindowFactoryAreDropped)
{
    // SetDebugWindowFactory returns the previous factory, which is restored below; with an empty
    // one the error has no way to create a window, so nothing is shown or captured.
    DebugWindowFactory saved = SetDebugWindowFactory({});
    ReportError("nowhere");
    EXPECT_FALSE(HasDebugWindow());
    SetDebugWindowFactory(std::move(saved));
    EXPECT_TRUE(m_Capture.Lines().empty());
}

} // namespace

namespace {

// Without the game's application (tools, other tests) an error must not make the debug window
// the first application, which would take over the calling thread.
TEST(DebugReportWithoutApplicationTest, ErrorsAreDroppedAndNothingBlocks)
{
    ReportError("no application");
    ReportMissingFile("a.bmp");
    EXPECT_FALSE(HasDebugWindow());
}

} // namespace
