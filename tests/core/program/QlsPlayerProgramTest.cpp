#include "core/program/InProcessGame.h"
#include "core/program/PlayerProcess.h"
#include "core/shell/QlsPlayerApp.h"
#include "core/system/QGameSystem.h"
#include "foundation/services/RandomHolder.h"
#include "layers/layer/QLayer.h"
#include "layers/manager/QLayerBase.h"

#include "support/TempFolder.h"
#include "foundation/app/IdleHandler.h"
#include "graphics/surface/Rect.h"
#include "graphics/screen/DirectDrawBase.h"
#include "platform/present/DisplayDevice.h"
#include "foundation/app/WinMain.h"
#include "foundation/window/FullScreen.h"
#include "platform/clock/Clock.h"
#include "platform/clock/FakeClock.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/runtime/ModulePath.h"
#include "platform/dialog/MessageBox.h"
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <fstream>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(QlsPlayerProgramTest, TheSampleRunsToItsLastLineAndKeepsItsFiles)
{
    CTempFolder folder;
    const std::string program = MakePlayFolder(folder, QLS_SAMPLE_FOLDER, "Sample");
    for (int run = 1; run <= 2; ++run) {
        const pid_t pid = StartPlayer(program, folder.Host());
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitExit(pid, 60), 0) << "run " << run;
    }
    const std::string ini = folder.Read("Sample.INI");
    EXPECT_NE(ini.find("System.ScreenMode=0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("System.CDUse=1\r\n"), std::string::npos) << ini;
    EXPECT_TRUE(std::filesystem::exists(folder.Host("Sample.SGV")));
    EXPECT_TRUE(std::filesystem::exists(folder.Host("Sample.IPL")));
}

// Waits until the process holds an flock (read from /proc/locks, so the wait never takes a
// lock itself); false when the process ended first (or after two minutes).
bool WaitForHeldLock(pid_t holder)
{
    const std::string owner = " " + std::to_string(holder) + " ";
    for (int tries = 0; tries < 12000; ++tries) {
        int status = 0;
        if (waitpid(holder, &status, WNOHANG) == holder)
            return false;
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos)
                return true;
        usleep(10000);
    }
    return false;
}

TEST(QlsPlayerProgramTest, ASecondInstanceEndsAtOnce)
{
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GSS = \"Wait\\Start.qsn\"\r\n");
    // The first copy waits far longer than the test runs, so the second can only have
    // ended by finding it, never by waiting for it.
    folder.Write("game/Start.qsn", "@CWT 600000\r\n@CED\r\n");
    const std::string program = MakePlayFolder(folder, folder.Host("game"), "Wait");
    // The copies keep their lock in a runtime folder of the test's own, so the second starts
    // only once the first holds it, however slowly the first starts.
    const std::string runtime = folder.Host("run");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    CPlayerRun run;
    run.environment["XDG_RUNTIME_DIR"] = runtime;
    const pid_t first = StartPlayer(program, folder.Host(), run);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForHeldLock(first)) << "the first copy never took its lock";
    const pid_t second = StartPlayer(program, folder.Host(), run);
    EXPECT_EQ(WaitExit(second, 60), 0);
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first one still runs";
    kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first, 60), 0);
}

// Posts the quit command from inside the frame loop and counts the pump turns.
class CQuitPoster : public CIdleHandler {
public:
    void OnIdle() override
    {
        ++m_Turns;
        if (m_Turns == 5 || m_Turns == 40)
            PostWindowMessage(GetMainWindowHandle(), kMessageCommand, 50015, 0);
    }
    int m_Turns = 0;
};

TEST(QlsPlayerProgramTest, TheQuitQuestionAnsweredNoKeepsPlayingAndYesEnds)
{
    CTempFolder folder;
    CInProcessGame game(folder, "Quit");

    std::vector<std::pair<std::string, int>> asked;
    CQuitPoster poster;
    MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
        asked.emplace_back(request.text, poster.m_Turns);
        EXPECT_EQ(request.caption, "終了確認");
        EXPECT_EQ(request.buttons, QMessageBoxButtons::YesNo);
        EXPECT_EQ(request.defaultAnswer, kAnswerNo);
        return asked.size() == 1 ? kAnswerNo : kAnswerYes;
    });
    poster.Start();
    RunPlayer();
    poster.Stop();
    SetMessageBoxResponder(old);

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, "ゲームを終了しますか？");
    EXPECT_GE(poster.m_Turns, 40) << "frames went on after the first answer";
    EXPECT_NE(folder.Read("Quit.INI").find("System.MusicMaxVolume=-1200\r\n"), std::string::npos);
}

// A game whose script takes more memory than there is in its third frame.
class CHungrySystem : public QGameSystem {
protected:
    bool RunScript() override
    {
        if (++m_Runs == 3)
            throw std::bad_alloc();
        return QGameSystem::RunScript();
    }
    int m_Runs = 0;
};

TEST(QlsPlayerProgramTest, RunningOutOfMemoryEndsWithTheErrorBoxAndStatusOne)
{
    CTempFolder folder;
    CInProcessGame game(folder, "Hungry");
    std::vector<std::string> boxes;
    MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
        boxes.push_back(request.caption + ":" + request.text);
        EXPECT_EQ(request.kind, QMessageBoxKind::Error);
        return request.defaultAnswer;
    });
    int exitCode = 0;
    {
        CHungrySystem system;
        auto app = std::make_unique<CQlsPlayerApp>(system);
        try {
            app->Run();
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the player let std::bad_alloc out (an abort, status 134)";
            static_cast<void>(app.release()); // its thread was torn down mid-way: ending it would wait for good
        }
        exitCode = system.ExitCode;
    }
    SetMessageBoxResponder(old);
    EXPECT_EQ(boxes, std::vector<std::string>{"エラー:メモリが足りません. ゲームを終了します."});
    EXPECT_EQ(exitCode, 1);
}

TEST(QlsPlayerProgramTest, EveryQuitIsServedWithinAFrameWhateverTheScriptDoes)
{
    // Scripts that never wait: a file that jumps to itself, a sub-routine that calls itself,
    // and a loop of calls to a long sub-routine. Frames still end, so a quit asked during one
    // frame is served before the next runs its script.
    std::string longSub = ":L\r\n@SBC \"Loop\\Start.qsn\",\":S\"\r\n@CJP \":L\"\r\n:S\r\n";
    for (int i = 0; i < 900; ++i)
        longSub += "@CFM\r\n";
    longSub += "@SBR\r\n";
    const struct {
        const char* name;
        std::string script;
    } scripts[] = {
        {"Loop", ":L\r\n@CFM\r\n@CJP \"Loop\\Start.qsn\"\r\n"},
        {"Loop", ":R\r\n@SBC \"Loop\\Start.qsn\",\":R\"\r\n"},
        {"Loop", longSub},
    };
    const CQuitter::Way ways[] = {CQuitter::Way::CloseBox, CQuitter::Way::Signal, CQuitter::Way::Escape};
    FakeClock clock;
    ScopedClock useClock(clock);
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    for (const auto& script : scripts) {
        for (const CQuitter::Way way : ways) {
            SCOPED_TRACE(script.script.substr(0, 12) + " / way " + std::to_string(static_cast<int>(way)));
            CTempFolder folder;
            CInProcessGame game(folder, script.name, script.script);
            // The calling script ends itself in the second frame (65,536 calls deep): the quit
            // comes during the first.
            CQuitter quitter(way, 1);
            quitter.Start();
            RunPlayer();
            quitter.Stop();
            EXPECT_EQ(quitter.m_Turns, 2) << "the quit of turn 1 ends the loop at turn 2";
        }
    }
    SetMessageBoxResponder(old);
}

// The game's random source while a frame draws through shakes (each draws two numbers): every
// shake drawn is a millisecond of the fake clock, and at the 300th the play is asked to end in
// one way. The count goes on, so what was drawn after the ask shows.
class CShakeCounter : public QRandomHolder {
public:
    static constexpr int kAskAtShake = 300;
    CShakeCounter(FakeClock& clock, CQuitter::Way way) : m_Clock(clock), m_Way(way) {}
    std::uint32_t Next() override
    {
        if (++m_Draws % 2 == 0) {
            m_Clock.Advance(1);
            if (++m_Shakes == kAskAtShake)
                CQuitter::Ask(m_Way);
        }
        return m_Source ? m_Source->Next() : 0;
    }
    // Counts from now on, passing the numbers of the source in place.
    void Install() { m_Source = SetRandomHolder(this); }
    bool HasAsked() const { return m_Shakes >= kAskAtShake; }
    int m_Shakes = 0;

private:
    FakeClock& m_Clock;
    CQuitter::Way m_Way;
    QRandomHolder* m_Source = nullptr;
    int m_Draws = 0;
};

// Starts the count at the first turn whose frame draws through the effects, and notes the turn
// at which the loop came round after the play was asked to end, with the shakes drawn by then.
class CEffectFrameWatch : public CIdleHandler {
public:
    explicit CEffectFrameWatch(CShakeCounter& counter) : m_Counter(counter) {}
    void OnIdle() override
    {
        ++m_Turns;
        if (m_Counter.HasAsked()) {
            if (m_TurnAfter == 0) {
                m_TurnAfter = m_Turns;
                m_ShakesAfter = m_Counter.m_Shakes;
            }
            return;
        }
        QGameSystem* system = QGameSystem::Get();
        if (m_CountedTurn == 0 && system && system->Layers && system->Layers->GetLayerEffects().GetCount() > 0) {
            m_CountedTurn = m_Turns;
            m_Counter.Install();
        }
    }
    CShakeCounter& m_Counter;
    int m_Turns = 0;
    int m_CountedTurn = 0;
    int m_TurnAfter = 0;
    int m_ShakesAfter = 0;
};

TEST(QlsPlayerProgramTest, EscOrAQuitDuringAFrameOfManyLayerEffectsEndsThePlayWithoutDrawingTheRest)
{
    // 3,000 shakes: a frame draws for 3,000 ms of the clock's time, a millisecond per effect.
    std::string script = "@LLD 0, \"<:204060:>\"\r\n@LUD\r\n";
    for (int i = 0; i < 3000; ++i)
        script += "@LFA " + std::to_string(i % 7) + ", 3, 0, 0, 0, 3, 3\r\n";
    script += "@LFS\r\n@CWT 60000\r\n@CED\r\n";
    // The close box and the menu's quit are answered Yes.
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    for (const auto& way : kWindowQuitWays) {
        SCOPED_TRACE(way.name);
        CTempFolder folder;
        CInProcessGame game(folder, "Many", script, "#GWS = 64, 48\r\n");
        FakeClock clock;
        ScopedClock useClock(clock);
        CShakeCounter counter(clock, way.way);
        CEffectFrameWatch watch(counter);
        watch.Start();
        RunPlayer();
        watch.Stop();
        ASSERT_GT(watch.m_CountedTurn, 0) << "the effects never became active";
        ASSERT_TRUE(counter.HasAsked());
        // Asked during the counted turn's draw: the draw stopped at the next look, a few tens
        // of milliseconds on, and the loop ended at the next turn without drawing again.
        EXPECT_EQ(watch.m_TurnAfter, watch.m_CountedTurn + 1);
        EXPECT_EQ(watch.m_Turns, watch.m_TurnAfter);
        EXPECT_LE(watch.m_ShakesAfter - CShakeCounter::kAskAtShake, static_cast<int>(CEndWatch::kLookIntervalMs));
        EXPECT_EQ(counter.m_Shakes, watch.m_ShakesAfter);
        // Ended as between frames: the player's files are written.
        for (const char* file : {"Many.INI", "Many.IPL"})
            EXPECT_TRUE(std::filesystem::exists(folder.Host(file))) << file;
    }
    SetMessageBoxResponder(old);
}

// The game system of a play that loads a long definition file in one frame: every question
// whether the play is ending is kMsPerQuestion of the fake clock, and at the given question the
// play is asked to end. After each script step it notes the steps so far and how many pictures
// of the loaded window have been made.
class CLoadQuestions : public QGameSystem {
public:
    static constexpr std::uint32_t kMsPerQuestion = 5;
    CLoadQuestions(FakeClock& clock, std::function<void()> ask, int askAt)
        : m_Clock(clock), m_Ask(std::move(ask)), m_AskAt(askAt)
    {
    }

    bool IsEndAsked() override
    {
        m_Clock.Advance(kMsPerQuestion);
        if (++m_Questions == m_AskAt)
            m_Ask();
        const bool ended = QGameSystem::IsEndAsked();
        if (ended && m_EndedAt == 0)
            m_EndedAt = m_Questions;
        return ended;
    }

    int m_Questions = 0;
    int m_EndedAt = 0;  // the question that found the end; 0 for none
    int m_Steps = 0;    // script steps, the load's the first
    int m_Made = 0;     // pictures of layer 1 with an image

protected:
    bool RunScript() override
    {
        const bool goesOn = QGameSystem::RunScript();
        ++m_Steps;
        if (Layers) {
            const QCellControl& cells = Layers->GetLayer(1)->GetPreparedCellControl();
            m_Made = 0;
            for (int i = 0; i < cells.GetCgCount(); ++i)
                m_Made += cells.GetCg(i)->m_Image ? 1 : 0;
        }
        return goesOn;
    }

private:
    FakeClock& m_Clock;
    std::function<void()> m_Ask;
    int m_AskAt;
};

TEST(QlsPlayerProgramTest, EscOrAQuitDuringALongLoadStopsItTheCloseBoxAndTheMenusQuitAskAtOnce)
{
    // 16,384 pictures of their own, one a line: read in 64 steps of 256 lines, their values in
    // 64 more, then made one a step. The questions of the watch come every 10 steps from the
    // 20th on, so one asked at the 30th lands in the reading and one at the 300th in the making.
    constexpr int kPictures = 16384;
    constexpr int kInReading = 30;
    constexpr int kInMaking = 300;
    std::string window = "$CGF = \"<8*8:204060>\"\r\n#TFC = 1\r\n";
    for (int i = 0; i < kPictures; ++i)
        window += "#ALL = " + std::to_string(i) + ", 0\r\n";
    // The game plays on for five frames after the load, then ends.
    const std::string script = "@LLP 1, 0, 0, \"Load\\W.qtx\"\r\n@CWT 100\r\n@CED\r\n";
    const auto way = [](CQuitter::Way way) { return [way] { CQuitter::Ask(way); }; };
    // Esc, and the focus gone before the frame ends: the key never reaches the next frame's input.
    const auto escThenAway = [] {
        PushKeyEvent(GetMainWindowHandle(), kKeyEscape, true);
        PushFocusEvent(GetMainWindowHandle(), false);
    };
    const struct {
        const char* name;
        std::function<void()> ask;
        int askAt;
        int answer;  // to the question, if one is asked
        bool ends;
    } cases[] = {
        {"Esc, reading", way(CQuitter::Way::Escape), kInReading, 0, true},
        {"Esc, making", way(CQuitter::Way::Escape), kInMaking, 0, true},
        {"Esc and away, making", escThenAway, kInMaking, 0, true},
        {"quit signal, reading", way(CQuitter::Way::Signal), kInReading, 0, true},
        {"quit signal, making", way(CQuitter::Way::Signal), kInMaking, 0, true},
        {"close box, Yes", way(CQuitter::Way::CloseBox), kInMaking, kAnswerYes, true},
        {"menu's quit, Yes", way(CQuitter::Way::MenuQuit), kInReading, kAnswerYes, true},
        {"close box, No", way(CQuitter::Way::CloseBox), kInReading, kAnswerNo, false},
        {"menu's quit, No", way(CQuitter::Way::MenuQuit), kInMaking, kAnswerNo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        CInProcessGame game(folder, "Load", script, "#GWS = 64, 48\r\n");
        folder.Write("Load/W.qtx", window);
        FakeClock clock;
        ScopedClock useClock(clock);
        CLoadQuestions system(clock, c.ask, c.askAt);
        std::vector<int> askedAt;
        MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
            EXPECT_EQ(request.text, "ゲームを終了しますか？");
            askedAt.push_back(system.m_Questions);
            return c.answer;
        });
        {
            CQlsPlayerApp app(system);
            app.Run();
        }
        SetMessageBoxResponder(old);
        ASSERT_GE(system.m_Questions, c.askAt) << "the load was over before the ask";
        const int looksAfterAsk = static_cast<int>(CEndWatch::kLookIntervalMs / CLoadQuestions::kMsPerQuestion);
        if (c.answer != 0) {
            // Asked at the watch's first look after the message came, while the load went on.
            ASSERT_EQ(askedAt.size(), 1u);
            EXPECT_LE(askedAt[0] - c.askAt, looksAfterAsk);
        } else {
            EXPECT_TRUE(askedAt.empty());
        }
        if (c.ends) {
            // Stopped within a look of the ask: the rest of the file was never read, or the rest of
            // its pictures never made; and no frame came after.
            EXPECT_GT(system.m_EndedAt, 0);
            EXPECT_LE(system.m_EndedAt - c.askAt, looksAfterAsk);
            if (c.askAt == kInReading) {
                EXPECT_EQ(system.m_Made, 0);
            } else {
                EXPECT_GT(system.m_Made, 0);
                EXPECT_LT(system.m_Made, kPictures / 2);
            }
            EXPECT_EQ(system.m_Steps, 1);
        } else {
            // Answered No: the load went on to its end, and so did the game.
            EXPECT_EQ(system.m_EndedAt, 0);
            EXPECT_EQ(system.m_Made, kPictures);
            EXPECT_GT(system.m_Steps, 1);
        }
        // Ended as between frames: the player's files are written.
        for (const char* file : {"Load.INI", "Load.IPL"})
            EXPECT_TRUE(std::filesystem::exists(folder.Host(file))) << file;
    }
}

TEST(QlsPlayerProgramTest, TheCloseBoxAsksAndOnlyYesEnds)
{
    CTempFolder folder;
    CInProcessGame game(folder, "Close");
    FakeClock clock;
    ScopedClock useClock(clock);
    int asked = 0;
    MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
        EXPECT_EQ(request.text, "ゲームを終了しますか？");
        EXPECT_EQ(request.caption, "終了確認");
        return ++asked == 1 ? kAnswerNo : kAnswerYes;
    });
    CQuitter first(CQuitter::Way::CloseBox, 2);
    CQuitter second(CQuitter::Way::CloseBox, 6);
    first.Start();
    second.Start();
    RunPlayer();
    first.Stop();
    second.Stop();
    SetMessageBoxResponder(old);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(second.m_Turns, 7);
}

TEST(QlsPlayerProgramTest, TheWindowPositionIsKeptOnlyFromANormalWindow)
{
    FakeClock clock;
    ScopedClock useClock(clock);
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    const struct {
        CQuitter::Way way;
        bool kept;
    } cases[] = {{CQuitter::Way::CloseBox, true}, {CQuitter::Way::MinimisedClose, false}};
    for (const auto& c : cases) {
        CTempFolder folder;
        CInProcessGame game(folder, "Place");
        CQuitter quitter(c.way, 2);
        quitter.Start();
        RunPlayer();
        quitter.Stop();
        const std::string ini = folder.Read("Place.INI");
        EXPECT_EQ(ini.find("System.WindowPosX=") != std::string::npos, c.kept) << ini;
        EXPECT_EQ(ini.find("System.WindowPosY=") != std::string::npos, c.kept) << ini;
    }
    SetMessageBoxResponder(old);
}

} // namespace

namespace {

// Drives the display-mode commands from inside the frame loop and notes the mode they gave.
class CModeDriver : public CIdleHandler {
public:
    void OnIdle() override
    {
        ++m_Turns;
        QGameSystem* system = QGameSystem::Get();
        WindowHandle window = GetMainWindowHandle();
        switch (m_Turns) {
        case 5: PostWindowMessage(window, kMessageCommand, 50023, 0); break;  // full screen
        case 15: m_Seen.push_back(system->Settings.FullScreen); m_Checked.push_back(system->EnvPath.Menu.IsChecked(23)); break;
        case 16: PostWindowMessage(window, kMessageCommand, 50023, 0); break;  // the other mode again
        case 25: m_Seen.push_back(system->Settings.FullScreen); m_Checked.push_back(system->EnvPath.Menu.IsChecked(23)); break;
        case 26: PostWindowMessage(window, kMessageSize, kSizeMaximized, 0); break; // the maximise box
        case 27: m_Seen.push_back(system->Settings.FullScreen); break;
        case 30: PostWindowMessage(window, kMessageCommand, 50015, 0); break;
        default: break;
        }
    }
    int m_Turns = 0;
    std::vector<bool> m_Seen;
    std::vector<bool> m_Checked;
};

TEST(QlsPlayerProgramTest, DisplayModeCommandsAndTheMaximiseBoxSwitchTheScreen)
{
    CTempFolder folder;
    CInProcessGame game(folder, "Mode");
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    CModeDriver driver;
    driver.Start();
    RunPlayer();
    driver.Stop();
    SetMessageBoxResponder(old);
    // The game quit in full screen; the cases after this one in the process start in a window
    // (no debug window opens in full screen).
    SetFullScreenFlag(false);
    EXPECT_EQ(driver.m_Seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(driver.m_Checked, (std::vector<bool>{true, false}));
    // Quitting in full screen saves that mode, and no window position.
    EXPECT_NE(folder.Read("Mode.INI").find("System.ScreenMode=1\r\n"), std::string::npos) << folder.Read("Mode.INI");
    EXPECT_EQ(folder.Read("Mode.INI").find("System.WindowPos"), std::string::npos) << folder.Read("Mode.INI");
}

} // namespace

namespace {

// A display that refuses every full-screen mode.
class CWindowOnlyDisplay : public IDisplayDevice {
public:
    bool SetCooperativeLevel(IPlatformWindow*, bool exclusive) override { return !exclusive; }
    bool SetDisplayMode(int, int, int) override { return false; }
    bool RestoreDisplayMode() override { return true; }
    int GetScreenDepth() override { return 32; }
    bool GetActivePointer(IPlatformWindow*, int&) override { return false; }
};

class CRefusedModeDriver : public CIdleHandler {
public:
    void OnIdle() override
    {
        ++m_Turns;
        QGameSystem* system = QGameSystem::Get();
        if (m_Turns == 5)
            PostWindowMessage(GetMainWindowHandle(), kMessageCommand, 50023, 0);
        if (m_Turns == 15) {
            m_FullScreen = system->Settings.FullScreen;
            m_Request = system->Settings.FullScreenRequest;
            m_WindowChecked = system->EnvPath.Menu.IsChecked(22);
            PostWindowMessage(GetMainWindowHandle(), kMessageCommand, 50015, 0);
        }
    }
    int m_Turns = 0;
    bool m_FullScreen = true;
    bool m_Request = true;
    bool m_WindowChecked = false;
};

TEST(QlsPlayerProgramTest, AFullScreenRequestNoModeMeetsIsWithdrawn)
{
    CTempFolder folder;
    CInProcessGame game(folder, "Refuse");
    CDirectDrawBase::SetDeviceFactory([] { return std::make_unique<CWindowOnlyDisplay>(); });
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    CRefusedModeDriver driver;
    driver.Start();
    RunPlayer();
    driver.Stop();
    SetMessageBoxResponder(old);
    CDirectDrawBase::SetDeviceFactory({});
    EXPECT_FALSE(driver.m_FullScreen);
    EXPECT_FALSE(driver.m_Request);
    EXPECT_TRUE(driver.m_WindowChecked);
    EXPECT_NE(folder.Read("Refuse.INI").find("System.ScreenMode=0\r\n"), std::string::npos);
}

} // namespace
