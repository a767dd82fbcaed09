/*
 * Checks QGameSystem's frame step, start, save, exit and the subsystems it sets up. CTestSystem
 * replaces its input, script, sound and window hooks with fields, so a test chooses each answer
 * and counts each call; Update is then checked in its order: escape first, then requests, decide,
 * the click interrupt and the script. Start tests use temporary folders and a message-box
 * responder to catch error boxes and ExitCode. Exit tests point the user files into a folder with
 * PointAtUserFiles and inject write faults. Tests that change process-wide state, such as the
 * working folder, module path, responder or read-line path, put it back before they end.
 */
#include "core/system/QGameSystem.h"
#include "layers/buttons/ButtonSoundPlayer.h"

#include "support/TempFolder.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/debug/DebugWindow.h"
#include "foundation/serialize/QSerialize.h"
#include "platform/clock/FakeClock.h"
#include "platform/cursor/CursorFile.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/HostFileFault.h"
#include "foundation/services/EnvPath.h"
#include "platform/runtime/ModulePath.h"
#include "foundation/paths/FilePaths.h"
#include "layers/manager/QLayerBase.h"
#include "text/block/TextQuality.h"
#include "text/draw/QTextDraw.h"
#include "text/fonts/QQftFile.h"
#include "text/history/QTextHistory.h"
#include "text/tags/TextControl.h"
#include "sound/players/VoicePlayer.h"
#include "text/window/WindowVoice.h"
#include "script/passed/QPassedLine.h"
#include "script/scope/QScope.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The game-system object with its subsystems replaced by switches and recorders.
class CTestSystem : public QGameSystem {
public:
    // Each flag answers the query that is overridden below; the counters record how often Update
    // called the hook.
    bool m_Escape = false;
    bool m_Decide = false;
    bool m_Cancel = false;
    int m_SystemKey = 0;
    bool m_Idle = true;
    bool m_Movie = false;
    bool m_ScriptResult = true;
    int m_InputUpdates = 0;
    int m_ScriptRuns = 0;
    int m_SoundStops = 0;
    // m_Served holds the codes passed to ServeMenuCode and m_Started the names passed to
    // StartScript, in call order.
    std::vector<int> m_Served;
    std::vector<std::string> m_Started;

    void CreateInput() override {}
    void UpdateInput() override { ++m_InputUpdates; }
    bool IsEscapeDown() override { return m_Escape; }
    bool IsDecidePushed() override { return m_Decide; }
    bool IsCancelPushed() override { return m_Cancel; }
    int GetSystemKeyCode() override { return m_SystemKey; }
    bool IsLayerIdle() override { return m_Idle; }
    bool IsMoviePlaying() override { return m_Movie; }
    void ServeMenuCode(int code) override { m_Served.push_back(code); }
    bool RunScript() override
    {
        ++m_ScriptRuns;
        return m_ScriptResult;
    }
    void StartScript(const std::string& name) override { m_Started.push_back(name); }
    void StopAllSounds() override { ++m_SoundStops; }
    // Counts the asks and gives no position; the display-loss test checks whether a lost display
    // asked at all.
    std::optional<std::pair<int, int>> GetWindowPosition() override
    {
        ++m_PlaceAsks;
        return std::nullopt;
    }
    int m_PlaceAsks = 0;
};

// With escape down, Update returns false after one input update and leaves the request, fast
// forward and interrupt flag untouched, runs no script and stops no sound.
TEST(GameSystemUpdateTest, EscapeEndsTheFrameBeforeAnythingElse)
{
    CTestSystem system;
    system.m_Escape = true;
    system.m_Decide = true;
    system.Settings.PendingMenuCode = 11;
    system.Settings.FastForward = true;
    system.ClickInterruptFlag = 1;
    EXPECT_FALSE(system.Update());
    EXPECT_EQ(system.m_InputUpdates, 1);
    EXPECT_EQ(system.Settings.PendingMenuCode, 11);
    EXPECT_TRUE(system.Settings.FastForward);
    EXPECT_EQ(system.ClickInterruptFlag, 1);
    EXPECT_EQ(system.m_ScriptRuns, 0);
    EXPECT_EQ(system.m_SoundStops, 0);
}

TEST(GameSystemUpdateTest, RequestsAreServedOnlyWhileTheScriptRunsAndAlwaysCleared)
{
    // A pointer to one request method and the PendingMenuCode it is expected to set.
    struct Request {
        void (QGameSystem::*call)();
        int code;
    };
    const Request requests[] = {{&QGameSystem::RequestLoadPage, 11},  {&QGameSystem::RequestSavePage, 12},
                                {&QGameSystem::RequestQuickLoad, 13}, {&QGameSystem::RequestQuickSave, 14},
                                {&QGameSystem::RequestHideLayers, 24}};
    for (const Request& request : requests) {
        // Only SystemMode 0 serves the request; 100 and 5 drop it, yet every mode clears the code
        // in the same Update.
        for (int mode : {0, 100, 5}) {
            CTestSystem system;
            system.SystemMode = mode;
            (system.*request.call)();
            EXPECT_EQ(system.Settings.PendingMenuCode, request.code);
            EXPECT_TRUE(system.Update());
            EXPECT_EQ(system.Settings.PendingMenuCode, 0) << request.code << " mode " << mode;
            EXPECT_EQ(system.m_Served, mode == 0 ? std::vector<int>{request.code} : std::vector<int>{})
                << request.code << " mode " << mode;
            // A request dropped while an inner program runs is not served later.
            system.SystemMode = 0;
            system.Update();
            EXPECT_EQ(system.m_Served.size(), mode == 0 ? 1u : 0u);
        }
    }
}

TEST(GameSystemUpdateTest, TheScriptRunsOnlyWhileIdleAndWithoutAnInnerProgram)
{
    struct Case {
        int mode;
        bool idle;
        bool scriptResult;
        bool updateResult;
        int runs;
    };
    // Rows: idle in mode 0 runs the script once and Update returns the script's result; mode 100,
    // or a layer that is not idle, runs no script and returns true.
    for (const Case& c : {Case{0, true, true, true, 1}, Case{0, true, false, false, 1}, Case{100, true, false, true, 0},
                          Case{0, false, false, true, 0}}) {
        CTestSystem system;
        system.SystemMode = c.mode;
        system.m_Idle = c.idle;
        system.m_ScriptResult = c.scriptResult;
        EXPECT_EQ(system.Update(), c.updateResult);
        EXPECT_EQ(system.m_ScriptRuns, c.runs);
    }
    // A playing movie leaves the request unserved and still pending and runs no script, whereas
    // mode 100 clears the request.
    CTestSystem movie;
    movie.m_Movie = true;
    movie.Settings.PendingMenuCode = 12;
    EXPECT_TRUE(movie.Update());
    EXPECT_EQ(movie.Settings.PendingMenuCode, 12);
    EXPECT_EQ(movie.m_ScriptRuns, 0);
}

TEST(GameSystemUpdateTest, DecideClearsFastForwardAutoModeAndActiveSkipping)
{
    struct Case {
        bool skipActive;
        bool skipReadAfter;
    };
    // SkipRead is cleared by decide only while skipping is active; when it is not, the mode stays
    // selected.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        CTestSystem system;
        system.Settings.FastForward = true;
        system.Settings.AutoMode = true;
        system.Settings.SkipRead = true;
        system.Settings.SkipActive = c.skipActive;
        // Without a decide input, one Update changes none of these modes.
        system.Update(); // no decide: nothing changes
        EXPECT_TRUE(system.Settings.FastForward);
        system.m_Decide = true;
        system.Update();
        EXPECT_FALSE(system.Settings.FastForward);
        EXPECT_FALSE(system.Settings.AutoMode);
        EXPECT_FALSE(system.Settings.SkipActive);
        EXPECT_EQ(system.Settings.SkipRead, c.skipReadAfter);
    }
}

// A cancel while the layers are busy does not fire the interrupt: nothing starts and the flag
// stays set.
TEST(GameSystemUpdateTest, ClickInterruptFiresOnlyWhileIdle)
{
    CTestSystem system;
    system.ClickInterruptFlag = 1;
    system.ClickInterruptFile = "Irq.qsn";
    system.m_Cancel = true;
    system.m_Idle = false;
    EXPECT_TRUE(system.Update());
    EXPECT_TRUE(system.m_Started.empty());
    EXPECT_EQ(system.ClickInterruptFlag, 1);

    // Once idle, the same frame starts the interrupt file, sets AbortFlag, clears the flag and
    // stops the sounds once, then ends: the script does not run and the menu request waits.
    system.m_Idle = true;
    system.Settings.PendingMenuCode = 11;
    EXPECT_TRUE(system.Update());
    EXPECT_EQ(system.m_Started, std::vector<std::string>{"Irq.qsn"});
    EXPECT_TRUE(system.AbortFlag);
    EXPECT_EQ(system.ClickInterruptFlag, 0);
    EXPECT_EQ(system.m_SoundStops, 1);
    EXPECT_EQ(system.m_ScriptRuns, 0);
    EXPECT_EQ(system.Settings.PendingMenuCode, 11); // nothing else of that frame ran

    // The next frame clears AbortFlag and runs the script again.
    system.m_Cancel = false;
    system.Update();
    EXPECT_FALSE(system.AbortFlag);
    EXPECT_EQ(system.m_ScriptRuns, 1);
}

// System key code 12 opens the debug window, turns on ShowWarning and the gated debug output, and
// a second Update with the key held raises the window rather than opening another.
TEST(GameSystemUpdateTest, ShiftF12OpensTheDebugWindowAndClosingItClearsTheFlag)
{
    CDebugLineCapture capture;
    CTestSystem system;
    system.m_SystemKey = 12;
    system.Update();
    EXPECT_TRUE(system.Settings.ShowWarning);
    EXPECT_TRUE(GetDebugOutputFlag()) << "the gated reports follow the setting";
    EXPECT_EQ(capture.OpenCount(), 1);
    system.Update(); // already open: not again, but brought in front
    EXPECT_EQ(capture.OpenCount(), 1);
    EXPECT_EQ(capture.RaiseCount(), 1);
    system.m_SystemKey = 0;
    // A close by the user is noticed in the next Update: ShowWarning and the output flag go off
    // and no window remains.
    capture.CloseByUser();
    system.Update();
    EXPECT_FALSE(system.Settings.ShowWarning);
    EXPECT_FALSE(GetDebugOutputFlag());
    EXPECT_FALSE(HasDebugWindow());
}

// A window already opened by OpenDebugWindow is not raised by an Update without the key; with code
// 12 it is raised, no second one opens, and ShowWarning comes on.
TEST(GameSystemUpdateTest, ShiftF12BringsForwardADebugWindowAnErrorOpened)
{
    CDebugLineCapture capture;
    CTestSystem system;
    OpenDebugWindow(); // as a report of an error does, the setting staying off
    system.Update();
    EXPECT_EQ(capture.RaiseCount(), 0);
    system.m_SystemKey = 12;
    system.Update();
    EXPECT_EQ(capture.OpenCount(), 1);
    EXPECT_EQ(capture.RaiseCount(), 1);
    EXPECT_TRUE(system.Settings.ShowWarning);
}

TEST(GameSystemUpdateTest, ToggleRequestsAndTheirCheckMarks)
{
    CTestSystem system;
    CTempFolder folder;
    // Two menu items with numbers 33 and 37 are marked checked when their modes are on.
    folder.Write("Game.qmn", "$MNS = \"T\", \".Skip\", \".Auto\"\r\n#MNF = 0, 33, 37\r\n");
    system.EnvPath.Menu.Load(folder.Engine("Game.qmn"));
    system.ToggleSkipRead();
    system.ToggleAutoMode();
    EXPECT_TRUE(system.EnvPath.Menu.IsChecked(33));
    EXPECT_TRUE(system.EnvPath.Menu.IsChecked(37));
    system.m_Decide = true;
    // SkipActive is false here, so decide leaves skip-read on and mark 33 stays.
    system.Update(); // the decide input ends automatic mode; the mark follows in the same frame
    EXPECT_FALSE(system.EnvPath.Menu.IsChecked(37));
    EXPECT_TRUE(system.EnvPath.Menu.IsChecked(33));

    // Switching from a window to full screen sets the request and also turns ShowWarning off; from
    // full screen the request is cleared.
    system.Settings.ShowWarning = true;
    system.ToggleScreenMode();
    EXPECT_TRUE(system.Settings.FullScreenRequest);
    EXPECT_FALSE(system.Settings.ShowWarning);
    system.Settings.FullScreen = true;
    system.ToggleScreenMode();
    EXPECT_FALSE(system.Settings.FullScreenRequest);
    system.RequestRewind();
    system.RequestForward();
    system.StartFastForward();
    EXPECT_TRUE(system.Settings.RewindRequest && system.Settings.ForwardRequest && system.Settings.FastForward);
}

// Reads the bytes as 32-bit words in host order, dropping up to three trailing bytes; memcpy
// avoids reading through a misaligned pointer.
std::vector<std::uint32_t> Words(const std::string& bytes)
{
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

// The first four characters as one word in host order, so a tag can be compared with an element
// from Words.
std::uint32_t Text4(const char* four)
{
    std::uint32_t word = 0;
    std::memcpy(&word, four, 4);
    return word;
}

// Menu items 51 and 52 are enabled after Init only when their path is not empty.
TEST(GameSystemInitTest, HelpAndHomePageItemsFollowWhatWasFound)
{
    for (const bool found : {false, true}) {
        CTestSystem system;
        system.EnvPath.HelpPath = found ? "Z:\\game\\Foo.HTML" : "";
        system.EnvPath.HomePage = found ? "https://example.org/" : "";
        system.Init(nullptr);
        EXPECT_EQ(system.EnvPath.Menu.IsEnabled(51), found);
        EXPECT_EQ(system.EnvPath.Menu.IsEnabled(52), found);
        system.Term();
    }
}

// Writes the four bytes lowest first, whatever the host's order.
std::string LittleEndian(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// A "quorpkDx" archive of one member: 256-byte name, offset, unpacked and stored size, data.
std::string OneMemberArchive(const std::string& name, const std::string& stored, std::uint32_t unpacked)
{
    // The name is padded with zero bytes to a 256-byte field.
    std::string entry(256, '\0');
    entry.replace(0, name.size(), name);
    // The member's data starts right after the header: 12 bytes of magic and count, then 268 bytes
    // of entry (the 256-byte name and three 4-byte fields).
    return "quorpkDx" + LittleEndian(1) + entry + LittleEndian(12 + 268) + LittleEndian(unpacked) +
           LittleEndian(static_cast<std::uint32_t>(stored.size())) + stored;
}

TEST(GameSystemInitTest, AStartScriptStartsWithWhateverBytesItHoldsAndAStartThatCannotSaysWhyInInit)
{
    struct Case {
        const char* what;
        std::string file;     // written under this name in the folder ("" none)
        std::string bytes;
        std::string script;   // "$GSS", "%" standing for the folder's engine path
        std::string box;      // the error box ("" none: the script starts), "%" its host path
    };
    // The script waits after starting, so a start that succeeds stays inside the script.
    const std::string wait = "@CWT 100000\r\n@CED\r\n";
    // Stray zero bytes do not stop a script from starting; ":" names a built-in or in-memory file;
    // a name that cannot be found, or a packed member whose sizes disagree, gives exactly one
    // error box.
    const Case cases[] = {
        {"a 0 byte in a comment", "Start.qsn", std::string("; a comment \0 here\r\n", 20) + wait, "%\\Start.qsn", ""},
        {"padded with 64 zero bytes", "Start.qsn", wait + std::string(64, '\0'), "%\\Start.qsn", ""},
        {"a built-in file", "", "", ":default.QSN", ""},
        {"an in-memory name that does not exist", "", "", ":Nope.qsn", "開始スクリプト :Nope.qsn が見つかりません."},
        {"a file that is not there", "", "", "%\\Gone.qsn", "開始スクリプト %/Gone.qsn が見つかりません."},
        // Shown with "/" as the other game files are: the box's font draws "\" as a yen sign.
        {"a game-relative name that is not there", "", "", "Novel\\Gone.qsn",
         "開始スクリプト Novel/Gone.qsn が見つかりません."},
        {"a packed member claiming no bytes for 17 stored", "Pk.dat",
         OneMemberArchive("Start.qsn", std::string(17, 'x'), 0), "%\\Pk\\Start.qsn",
         "開始スクリプト %/Pk/Start.qsn を読めません: 読み込みに失敗しました (ファイルかアーカイブが壊れています)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        // Puts path in place of every "%" in text, then searches again from the end of the text
        // just put in.
        const auto inFolder = [&](std::string text, const std::string& path) {
            for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at))
                text.replace(at, 1, path);
            return text;
        };
        // The engine folder path without its last character, the trailing separator, so
        // "%\\Start.qsn" has a single separator.
        const std::string engineFolder = folder.Engine().substr(0, folder.Engine().size() - 1);
        if (!c.file.empty())
            folder.Write(c.file, c.bytes);
        std::vector<std::string> boxes;
        // Records each box as "caption:text" and gives the box's own default answer.
        MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
            boxes.push_back(request.caption + ":" + request.text);
            return request.defaultAnswer;
        });
        CTestSystem system;
        system.EnvPath.StartScript = inFolder(c.script, engineFolder);
        system.Init(nullptr);
        // Init itself decides: the frame loop never starts for a game that cannot.
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(system.ExitCode, 0);
            // StartScript gets the name exactly as EnvPath held it.
            EXPECT_EQ(system.m_Started, std::vector<std::string>{system.EnvPath.StartScript});
        } else {
            // (A name outside the game folder gets a line more on how scripts name files.)
            EXPECT_EQ(boxes.size(), 1u);
            if (!boxes.empty()) {
                // Only the first line is compared; the box shows the host path, with "/" in it.
                EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), "エラー:" + inFolder(c.box, folder.Host()));
            }
            EXPECT_EQ(system.ExitCode, 1);
            EXPECT_TRUE(system.m_Started.empty());
        }
        system.Term();
        SetMessageBoxResponder(old);
    }
}

// The game folder is the program's name with its extension removed; a missing folder, or a program
// with no extension (which is then its own game folder), is refused, while a folder without
// Game.qls or a pack archive of that name is played.
TEST(GameSystemInitTest, AProgramBesideNoGameFolderIsRefusedBeforeAnyUserFileIsMade)
{
    struct Case {
        const char* what;
        const char* program;
        const char* game; // the game folder it plays
        std::function<void(const CTempFolder&)> make;
        bool refused;
    };
    const Case cases[] = {
        {"no folder of its name", "Gone.x86_64", "Gone", [](const CTempFolder&) {}, true},
        // build/QlsPlayer started from the clone: its "game folder" is the program itself.
        {"a program without a suffix", "QlsPlayer", "QlsPlayer",
         [](const CTempFolder& f) { f.Write("QlsPlayer", "ELF"); }, true},
        {"a folder without Game.qls", "Here.x86_64", "Here",
         [](const CTempFolder& f) { std::filesystem::create_directory(f.Host("Here")); }, false},
        {"the folder's pack archive", "Pk.x86_64", "Pk", [](const CTempFolder& f) { f.Write("Pk.dat", "quorpkDx"); },
         false},
    };
    // The module path, base folder and working folder are process-wide; they are saved here and
    // put back after each case.
    const std::string previousModule = GetHostModulePath();
    const std::string previousBase = GetCurrentDirectoryPath();
    const std::filesystem::path previousWorking = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        c.make(folder);
        // Entries counted before the start, so a refused start can be shown to have made no file.
        const auto before = std::distance(std::filesystem::directory_iterator(folder.Host()), {});
        SetHostModulePath(folder.Host(c.program).c_str());
        std::filesystem::current_path(folder.Host());
        std::vector<std::string> boxes;
        MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
            boxes.push_back(request.caption + ":" + request.text);
            return request.defaultAnswer;
        });
        {
            CDebugLineCapture capture;
            CTestSystem system;
            // LoadStartup runs before Init, as the player's start does, and this is where the game
            // folder is checked.
            system.LoadStartup();
            system.Init(nullptr);
            if (c.refused) {
                EXPECT_EQ(boxes, std::vector<std::string>{"エラー:ゲームフォルダ " + folder.Host(c.game) + " がありません.\n"
                                                          "プログラムは、自分と同じ名前 (拡張子を除く) のフォルダをゲームフォルダとして遊びます. "
                                                          "ゲームを始めるには ./run.sh <ゲームフォルダ> を使ってください."});
                EXPECT_EQ(system.ExitCode, 1);
                EXPECT_TRUE(system.m_Started.empty());
                // A refused start gives its box alone, with no debug report.
                EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
            } else {
                EXPECT_TRUE(boxes.empty()) << boxes.front();
                // The block game is started with an empty script name.
                EXPECT_EQ(system.m_Started, std::vector<std::string>{""}) << "the block game";
                // Named once, as the boxes name it.
                std::vector<std::string> missing;
                for (const std::string& line : capture.Lines())
                    if (line.find("が見つかりません") != std::string::npos)
                        missing.push_back(line);
                EXPECT_EQ(missing, std::vector<std::string>{"【エラー】 ファイル " + std::string(c.game) +
                                                            "/Game.qls が見つかりません."});
            }
            system.Term();
        }
        SetMessageBoxResponder(old);
        std::filesystem::current_path(previousWorking);
        // An empty saved module path is put back as nullptr.
        SetHostModulePath(previousModule.empty() ? nullptr : previousModule.c_str());
        SetCurrentDirectoryPath(previousBase);
        // Only refused starts are counted; a game that plays may make its user files.
        if (c.refused) {
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), before)
                << "no user file is made";
        }
    }
}

// 50 frames per second makes a 20 ms frame; the clock starts at 1000 and moves only when the test
// advances it.
TEST(GameSystemFrameTest, OnlyDrawMeasuresTheFrameAndItWaitsUnlessAMoviePlays)
{
    FakeClock clock(1000);
    ScopedClock useClock(clock);
    CTestSystem system;
    system.FrameRate.SetFPS(50);
    system.FrameRate.CreateTimer();
    // A frame of 5 ms: Draw waits for the rest of its 20 ms and measures them.
    clock.Advance(5);
    system.Draw();
    // 5 ms of work leaves 15 ms of the 20 ms frame to wait.
    EXPECT_EQ(clock.SleptMs(), 15u);
    EXPECT_EQ(system.FrameRate.FrameTime, 20);
    // Two frames under the full-screen menu wait but measure nothing; the next drawn frame
    // spans them.
    clock.ResetSleeps();
    system.UpdateWithoutDraw();
    system.UpdateWithoutDraw();
    EXPECT_EQ(clock.SleptMs(), 40u);
    EXPECT_EQ(system.FrameRate.FrameTime, 20);
    system.Draw();
    // 60 ms: this frame's 20 plus the two 20 ms waits that were not measured.
    EXPECT_EQ(system.FrameRate.FrameTime, 60);
    // While a movie plays Draw does not wait.
    system.m_Movie = true;
    clock.ResetSleeps();
    clock.Advance(7);
    system.Draw();
    EXPECT_EQ(clock.SleepCount(), 0u);
    // Destroys the timer that CreateTimer made.
    system.FrameRate.DestroyTimer();
}

// Records what would become the cursor.
class CRecordingCursors : public ICursorHost {
public:
    // Installs itself as the cursor host for its lifetime and removes itself when destroyed, so it
    // must outlive the calls it records.
    CRecordingCursors() { SetCursorHost(this); }
    ~CRecordingCursors() override { SetCursorHost(nullptr); }
    bool SetPicture(const QDecodedPicture& picture, QCursorHotspot) override
    {
        m_Calls.push_back("picture " + std::to_string(picture.width) + "x" + std::to_string(picture.height));
        return true;
    }
    void SetArrow() override { m_Calls.push_back("arrow"); }
    std::vector<std::string> m_Calls;
};

// Only the good file reaches the host, as a 2x2 picture; a broken or missing file makes no call,
// and the empty name turns the cursor back into the arrow.
TEST(GameSystemCursorTest, ACursorThatCannotBeHadLeavesTheOldOne)
{
    CTempFolder folder;
    std::ifstream in(std::string(QLS_TEST_FIXTURES) + "/arrow.cur", std::ios::binary);
    folder.Write("good.cur", std::string(std::istreambuf_iterator<char>(in), {}));
    folder.Write("broken.cur", std::string("\0\0\2\0\1\0", 6));
    CRecordingCursors cursors;
    CTestSystem system;
    system.ExeFolder = folder.Engine();
    system.SetCursorFile("good.cur");
    system.SetCursorFile("broken.cur");
    system.SetCursorFile("missing.cur");
    EXPECT_EQ(cursors.m_Calls, (std::vector<std::string>{"picture 2x2"}));
    EXPECT_EQ(system.CursorFileName, "missing.cur");   // the name is kept all the same
    system.SetCursorFile("");
    EXPECT_EQ(cursors.m_Calls, (std::vector<std::string>{"picture 2x2", "arrow"}));
}

// 124 bytes are 31 words: the group count and word count, then 29 words of state. Each string
// takes a word count and then words including its terminating zero, so "" is 1, 0 and the
// 14-letter default caption takes 4 words.
TEST(GameSystemSaveTest, DefaultStateDumpsTwentyNineWords)
{
    CTestSystem system;
    QSerialize serializer;
    system.Save(serializer);
    CTempFolder folder;
    ASSERT_TRUE(serializer.Save(folder.Host("Slot.dat"), false));
    const std::string bytes = folder.Read("Slot.dat");
    ASSERT_EQ(bytes.size(), 124u);
    const std::vector<std::uint32_t> expected = {
        1, 29,                            // one group of 29 words
        Text4("GAM\0"), 0,                // tag, id
        0,                                // SystemMode
        1, 0,                             // SystemStr ""
        0,                                // InnerResult
        1, 0,                             // InnerResultMsg ""
        0xFFFFFFFFu,                      // LastSelect -1
        0,                                // LastOnButton (empty)
        0, 0,                             // LastSelectX, LastSelectY
        0,                                // ClickInterruptFlag
        1, 0,                             // ClickInterruptFile
        1, 0, 1, 0,                       // SaveMessage[0], SaveMessage[1]
        0,                                // SaveMosaic
        1, 0,                             // CursorFileName
        1,                                // CursorVisible
        4, Text4("Quil"), Text4("lon "), Text4("Stud"), Text4("io\0\0"), // SystemCaption
        0,                                // AbortFlag
    };
    EXPECT_EQ(Words(bytes), expected);
}

// Load restores the saved fields and then reapplies state: SavingEnabled is on again and FrameTime
// is reset to the target interval, both regardless of the values set before.
TEST(GameSystemSaveTest, LoadRestoresTheStateAndReappliesIt)
{
    QSerialize serializer;
    {
        CTestSystem saved;
        saved.SystemMode = 3;
        saved.SystemStr = "stage";
        saved.LastSelect = 7;
        saved.LastOnButton = {1, -2};
        saved.CursorVisible = false;
        saved.SystemCaption = "Caption";
        saved.SaveMessage[1] = "m";
        saved.Save(serializer);
    }
    CTestSystem loaded;
    loaded.SavingEnabled = false;
    loaded.FrameRate.FrameTime = 77;
    loaded.Load(serializer);
    EXPECT_EQ(loaded.SystemMode, 3);
    EXPECT_EQ(loaded.SystemStr, "stage");
    EXPECT_EQ(loaded.LastSelect, 7);
    EXPECT_EQ(loaded.LastOnButton, (std::vector<int>{1, -2}));
    EXPECT_FALSE(loaded.CursorVisible);
    EXPECT_EQ(loaded.SystemCaption, "Caption");
    EXPECT_EQ(loaded.SaveMessage[1], "m");
    EXPECT_TRUE(loaded.SavingEnabled);
    EXPECT_EQ(loaded.FrameRate.FrameTime, loaded.FrameRate.TargetInterval);
}

// The constructor installs the object as the engine's system core and the destructor removes it,
// so only one test system can be live at a time.
TEST(GameSystemSaveTest, InstallsItselfAsTheEngineSystemObject)
{
    EXPECT_EQ(GetSystemCore(), nullptr);
    {
        CTestSystem system;
        EXPECT_EQ(GetSystemCore(), &system);
        EXPECT_EQ(QGameSystem::Get(), &system);
        system.RequestQuickSave();
        // RequestQuickSave leaves kMenuRequestQuickSave, the same code 14 that the request table
        // above expects.
        EXPECT_EQ(system.Settings.PendingMenuCode, kMenuRequestQuickSave);
    }
    EXPECT_EQ(GetSystemCore(), nullptr);
}

// GetUserSettings gives the system's own Settings, so a change through it shows in the system:
// TextSpeed 10 gives 25 ms, 10*10/4.
TEST(GameSystemSaveTest, InstallsThePlayerSettingsThatTheSubsystemsRead)
{
    EXPECT_EQ(GetUserSettings(), nullptr);
    {
        CTestSystem system;
        ASSERT_EQ(GetUserSettings(), &system.Settings);
        GetUserSettings()->TextSpeed = 10;
        EXPECT_EQ(system.Settings.GetLetterInterval(), 25);
    }
    EXPECT_EQ(GetUserSettings(), nullptr);
}

} // namespace

namespace {

// A game whose three user files exist in folder, the system's paths pointing at them.
void PointAtUserFiles(QGameSystem& system, const CTempFolder& folder)
{
    // The definition declares the game variable #ply, and the INI holds full screen; the
    // full-screen case in the Term tests tells whether the INI was rewritten.
    folder.Write("Game.qls", "@CDG #ply\r\n");
    folder.Write("Foo.INI", "System.ScreenMode=1\r\n");
    // The game scope of an earlier play, so that it loads (a damaged one would be set aside).
    QScope kept;
    kept.DefineGame("#ply", 1);
    kept.SetNumber(7 * 100000000LL, "#ply", 0);
    QSerialize dump;
    dump.Clear();
    kept.SaveGameScope(dump);
    ASSERT_TRUE(dump.Save(folder.Engine("Foo.SGV"), false));
    system.EnvPath.GameQlsPath = folder.Engine("Game.qls");
    system.EnvPath.IniPath = folder.Engine("Foo.INI");
    system.EnvPath.SgvPath = folder.Engine("Foo.SGV");
    system.EnvPath.IplPath = folder.Engine("Foo.IPL");
    // QPassedLine::Save writes to the path set here, so the path must be set before it; each
    // caller sets it back to empty afterwards.
    SetReadLineFlagsPath(system.EnvPath.IplPath);
    {
        QPassedLine lines;
        lines.AddFile("old.qsn", 3);
        ASSERT_TRUE(lines.Save());
    }
    // LookAtUserFiles runs last, once all three files exist.
    system.EnvPath.LookAtUserFiles();
}

} // namespace

// A full disk at exit: every user file not written is named with the reason, in one error box
// (on stderr too), and the old files stay as they were.
TEST(GameSystemTermTest, UserFilesNotWrittenAtExitAreNamedWithTheReason)
{
    // Each failing file has its write made to fail with no space left; the box lists the files in
    // the order SGV, IPL, INI, and with no failures no box appears and the INI is rewritten for a
    // windowed play.
    const struct {
        const char* what;
        std::vector<const char*> failing;
        std::string box;  // with "%" for the folder
    } cases[] = {
        {"a full disk", {"Foo.SGV", "Foo.IPL", "Foo.INI"},
         "ユーザーファイル %/Foo.SGV に書き込めません: No space left on device.\n"
         "ユーザーファイル %/Foo.IPL に書き込めません: No space left on device.\n"
         "ユーザーファイル %/Foo.INI に書き込めません: No space left on device."},
        {"the settings file alone", {"Foo.INI"}, "ユーザーファイル %/Foo.INI に書き込めません: No space left on device."},
        {"all written", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        CTestSystem system;
        PointAtUserFiles(system, folder);
        const std::string sgv = folder.Read("Foo.SGV");
        const std::string ipl = folder.Read("Foo.IPL");
        std::vector<CMessageBoxRequest> boxes;
        const MessageBoxResponder previous = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
            boxes.push_back(request);
            return kAnswerOk;
        });
        system.Init(nullptr);
        // Faults are set after Init, so only the writes that Term makes fail.
        for (const char* file : c.failing)
            SetHostFileFault(folder.Engine(file), HostFileFault::Write, ENOSPC);
        system.Term();
        // The faults, responder and read-line path are cleared before any check, so a failing
        // ASSERT cannot leave them set for later cases.
        ClearHostFileFaults();
        SetMessageBoxResponder(previous);
        SetReadLineFlagsPath({});
        std::string box = c.box;
        for (std::size_t at = box.find('%'); at != std::string::npos; at = box.find('%', at))
            box.replace(at, 1, folder.Host());
        if (box.empty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(folder.Read("Foo.INI").find("System.ScreenMode=0\r\n"), 0u);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, QMessageBoxKind::Error);
        EXPECT_EQ(boxes[0].text, box);
        for (const char* file : c.failing)
            EXPECT_EQ(folder.Read(file), std::string(file) == "Foo.INI" ? "System.ScreenMode=1\r\n"
                                         : std::string(file) == "Foo.SGV" ? sgv : ipl);
    }
}

// A game that could not start played nothing: its user files stay as they were.
TEST(GameSystemTermTest, AStartThatFailedLeavesTheUserFilesAsTheyWere)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        CTempFolder folder;
        CTestSystem system;
        PointAtUserFiles(system, folder);
        // Game variables and read lines that do not load are not even set aside.
        if (damaged) {
            folder.Write("Foo.SGV", std::string("\x05\0\0", 3));
            folder.Write("Foo.IPL", "old read lines");
        }
        const std::string sgv = folder.Read("Foo.SGV");
        const std::string ipl = folder.Read("Foo.IPL");
        // Looked at again, so the start sees the damaged versions in the damaged case.
        system.EnvPath.LookAtUserFiles();
        system.EnvPath.StartScript = folder.Engine("Missing.qsn");
        const MessageBoxResponder previous = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerOk; });
        // The missing start script makes Init fail with ExitCode 1, so Term writes no file and
        // renames nothing.
        system.Init(nullptr);
        EXPECT_EQ(system.ExitCode, 1);
        system.Term();
        SetMessageBoxResponder(previous);
        SetReadLineFlagsPath({});
        EXPECT_EQ(folder.Read("Foo.INI"), "System.ScreenMode=1\r\n");
        EXPECT_EQ(folder.Read("Foo.SGV"), sgv);
        EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.SGV.damaged")));
        EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.IPL.damaged")));
        EXPECT_EQ(folder.Read("Foo.IPL"), ipl);
    }
}

// A display lost under the game (its X server ended, or it dropped the player) ends the play from
// inside Xlib's handler, wherever the game was: a playing game writes its files as a confirmed
// close does, without asking the window its place; one still starting, or whose start failed
// (its box showing), played nothing; and a loss met while the end's own box shows writes nothing
// twice.
TEST(GameSystemTermTest, APlayWhoseDisplayIsLostWritesItsFilesOnceAsTermDoes)
{
    enum class QWhen { BeforeInit, Playing, StartBox, EndBox };
    const struct {
        const char* what;
        QWhen when;
        bool written;
        std::size_t boxes;
    } cases[] = {
        {"still starting", QWhen::BeforeInit, false, 0},
        {"playing", QWhen::Playing, true, 0},
        {"while the box of a start that failed shows", QWhen::StartBox, false, 1},
        {"while the end's box about an unwritten file shows", QWhen::EndBox, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        CTestSystem system;
        PointAtUserFiles(system, folder);
        if (c.when == QWhen::StartBox)
            system.EnvPath.StartScript = folder.Engine("Missing.qsn");
        std::size_t boxes = 0;
        // The loss happens at the first box only; the count tells whether the end showed a second
        // box.
        const MessageBoxResponder previous = SetMessageBoxResponder([&](const CMessageBoxRequest&) {
            // The display is lost once: an end that wrote again would show a second box here,
            // not loop through boxes without end.
            if (++boxes == 1)
                system.EndAfterDisplayLoss();
            return kAnswerOk;
        });
        // A loss before Init leaves nothing to write.
        if (c.when == QWhen::BeforeInit)
            system.EndAfterDisplayLoss();
        system.Init(nullptr);
        if (c.when == QWhen::Playing)
            system.EndAfterDisplayLoss();
        // The SGV write fault makes Term show a box, and the loss during that box does not repeat
        // the writing.
        if (c.when == QWhen::EndBox) {
            SetHostFileFault(folder.Engine("Foo.SGV"), HostFileFault::Write, ENOSPC);
            system.Term();
            ClearHostFileFaults();
        }
        SetMessageBoxResponder(previous);
        SetReadLineFlagsPath({});
        EXPECT_EQ(boxes, c.boxes);
        // Only the Term that ran in full asked for the window's place.
        EXPECT_EQ(system.m_PlaceAsks, c.when == QWhen::EndBox ? 1 : 0) << "the lost display asked its window's place";
        // The settings of an earlier play hold full screen; this one is played in a window.
        EXPECT_EQ(folder.Read("Foo.INI").find("System.ScreenMode=0\r\n"), c.written ? 0u : std::string::npos);
    }
}

// Once the game has started, game variables and read lines that do not load are set aside
// before anything is written; settings the start found unreadable are not written at exit, as it
// said, and that is no failure.
TEST(GameSystemTermTest, AStartedGameSetsDamagedFilesAsideAndKeepsUnreadableSettings)
{
    CTempFolder folder;
    CTestSystem system;
    PointAtUserFiles(system, folder);
    const std::string damaged(std::string("\x05\0\0", 3));
    folder.Write("Foo.SGV", damaged);
    folder.Write("Foo.IPL", damaged);
    {
        // Root reads a file of mode 200 all the same: the fault stands in for the permission.
        CScopedHostFileFault unreadable(folder.Engine("Foo.INI"), HostFileFault::Open, EACCES);
        system.EnvPath.LookAtUserFiles();
    }
    system.EnvPath.StartScript = ":default.QSN";
    std::vector<CMessageBoxRequest> boxes;
    const MessageBoxResponder previous = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
        boxes.push_back(request);
        return kAnswerOk;
    });
    system.Init(nullptr);
    // Init has already moved each damaged file to ".damaged", leaving no file under the old name.
    for (const char* file : {"Foo.SGV", "Foo.IPL"}) {
        EXPECT_EQ(folder.Read(std::string(file) + ".damaged"), damaged) << file;
        EXPECT_FALSE(std::filesystem::exists(folder.Host(file))) << file;
    }
    system.Term();
    SetMessageBoxResponder(previous);
    SetReadLineFlagsPath({});
    EXPECT_EQ(system.ExitCode, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    // The INI the start could not read is left as it was, with no box and ExitCode 0.
    EXPECT_EQ(folder.Read("Foo.INI"), "System.ScreenMode=1\r\n");
    for (const char* file : {"Foo.SGV", "Foo.IPL"}) {
        EXPECT_EQ(folder.Read(std::string(file) + ".damaged"), damaged) << file;
        EXPECT_TRUE(std::filesystem::exists(folder.Host(file))) << "a new one at exit: " << file;
    }
}

// Without a start script the built-in block game is the whole game: only its first stage not
// loading means nothing was played. A later stage, or a block game a script started, ends a
// game that was played.
TEST(GameSystemTermTest, TheBuiltInBlockGamesFirstStageNotLoadingIsAFailedStart)
{
    // Only the first stage failing, with no start script, sets ExitCode 1; a later stage or a
    // block game started by a script leaves 0.
    const struct {
        const char* what;
        const char* startScript;
        std::vector<bool> loads;
        int exitCode;
    } cases[] = {
        {"the first stage", "", {false}, 1},
        {"a later stage", "", {true, false}, 0},
        {"two later stages", "", {true, false, false}, 0},
        {"a block game a script started", "Foo\\Start.qsn", {false}, 0},
    };
    for (const auto& c : cases) {
        CTestSystem system;
        system.EnvPath.StartScript = c.startScript;
        for (const bool loaded : c.loads)
            system.NoteBlockStageLoad(loaded);
        EXPECT_EQ(system.ExitCode, c.exitCode) << c.what;
    }
}

TEST(GameSystemInitTest, TextSubsystemsLiveFromInitToTerm)
{
    CDebugLineCapture capture;
    CTempFolder folder;
    folder.Write("f.qft", "$CGF = \"<8*8:0000FF>\"\r\n#ALL = 0, 0\r\n$FTL = \"A\"\r\n#FTG = 0\r\n");
    CTestSystem system;
    // The same .qft listed twice counts twice, and the file of another kind is left out, so the
    // count is 2.
    system.EnvPath.ImageFonts = {folder.Engine("f.qft"), folder.Engine("g.txt"), folder.Engine("f.qft")};
    system.Settings.TextFont = "ＭＳ 明朝";
    system.Settings.TextQuality = 2;
    system.Init(nullptr);
    ASSERT_TRUE(system.Fonts && system.TextDraw && system.TextHistory);
    EXPECT_EQ(QQftFile::Get(), system.Fonts.get());
    EXPECT_EQ(QTextDraw::Get(), system.TextDraw.get());
    EXPECT_EQ(QTextHistory::Get(), system.TextHistory.get());
    EXPECT_EQ(TextControl::GetScope(), system.Scope.get());
    EXPECT_EQ(GetWindowVoice(), static_cast<IMusicPlayerLink*>(system.Voice.get()));   // voice tags use it
    EXPECT_EQ(GetProjectTextQuality(), 2);
    EXPECT_EQ(system.Fonts->GetImageFontCount(), 2);   // the file of another kind is left out
    // Index -1 names the project's TextFont.
    EXPECT_EQ(system.Fonts->GetFaceName(-1), "ＭＳ 明朝");
    system.Term();
    EXPECT_EQ(QQftFile::Get(), nullptr);
    EXPECT_EQ(QTextDraw::Get(), nullptr);
    EXPECT_EQ(QTextHistory::Get(), nullptr);
    EXPECT_EQ(TextControl::GetScope(), nullptr);
    EXPECT_EQ(GetWindowVoice(), nullptr);
    // Init set the process-wide text quality to 2, and Term leaves it there; it is set to 1 here
    // so later tests do not see 2.
    SetProjectTextQuality(1);
}

TEST(GameSystemInitTest, ButtonsGetASoundEffectPlayerOfTheirOwn)
{
    // Clears the maker and keeps the one before it; Init installs a maker that makes a new player
    // on each call.
    const QButtonSoundMaker before = SetButtonSoundMaker(nullptr);
    CTestSystem system;
    system.Init(nullptr);
    const auto first = MakeButtonSoundPlayer();
    const auto second = MakeButtonSoundPlayer();
    EXPECT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    system.Term();
    SetButtonSoundMaker(before);
}

TEST(GameSystemInitTest, AScriptsTextLineAppearsInItsTextWindow)
{
    CDebugLineCapture capture;
    CTempFolder folder;
    folder.Write("Win.qtx", "$CGF = \"<400*100:000040>\"\r\n#ALL = 0, 0\r\n#TFC = 0, 1\r\n#TXA = 10, 10, 380, 80\r\n"
                            "#TBP = 0, 0, 0, 0\r\n");
    folder.Write("Start.qsn", "@LLD 1, \"" + folder.Engine("Win.qtx") + "\"\r\n@LUD\r\nこんにちは#\r\n@CWT 100000\r\n");
    // A plain QGameSystem, so the script really runs and draws.
    QGameSystem system;
    system.EnvPath.StartScript = folder.Engine("Start.qsn");
    // TextSpeed 0 gives 0 ms per letter, so all five letters are out well within the ten frames.
    system.Settings.TextSpeed = 0;
    system.Init(nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(system.Update());
        system.Draw();
    }
    QLayer* layer = system.Layers->GetLayer(1);
    ASSERT_EQ(layer->GetShownKind(), 3);
    // The page waits for a click with its five letters on the window.
    EXPECT_TRUE(system.Layers->IsBusy());
    // Two handles plus one for each of the five letters.
    EXPECT_EQ(layer->GetShownCellControl().GetHandleCount(), 2 + 5);
    system.Term();
}
