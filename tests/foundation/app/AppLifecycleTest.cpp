/*
 * Drives whole application lifecycles. CTestApp runs each test's body as its main-thread loop
 * inside Run, so the body can pump messages, post closes and inspect the CAppManager registry
 * while the application lives, and the return from Run lets the test check what was torn down. The
 * hooks read flags set beforehand: m_RefuseClose answers the close question, m_ErrorBeforeWindow
 * and m_AfterError act in OnPreCreate, and m_Destroyed counts OnDestroy. Second applications, the
 * debug list window and a CMainObject are checked against the per-thread registry and the live
 * count.
 */
#include "foundation/app/AppManager.h"
#include "foundation/app/AppObject.h"
#include "foundation/app/MainObject.h"
#include "foundation/app/WinMain.h"
#include "foundation/debug/DebugListWindow.h"
#include "foundation/debug/DebugReport.h"
#include "foundation/debug/DebugWindowPlacement.h"
#include "foundation/window/FullScreen.h"
#include "foundation/window/WorkArea.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// A main application whose frame loop is the test's body.
class CTestApp : public CAppObject {
public:
    explicit CTestApp(std::function<void(CTestApp&)> body) : m_Body(std::move(body)) {}
    // StopApp runs in the derived destructor's body, while m_Body and the flags the hooks read
    // still exist.
    ~CTestApp() override { StopApp(); }

    // The body receives the application itself, so it can pump and close it from inside its own
    // frame loop.
    void MainThread() override { m_Body(*this); }
    // Runs before the main window exists, which is what lets a test open the debug window first
    // and then choose full screen for the window still to come.
    int OnPreCreate() override
    {
        if (m_ErrorBeforeWindow)
            ReportError("before the window");
        if (m_AfterError)
            m_AfterError();
        return 0;
    }
    // Returning 1 refuses the close; a close sent with SendWindowMessage then returns that 1 to
    // its sender.
    int OnQueryClose() override { return m_RefuseClose ? 1 : 0; }
    void OnDestroy() override { ++m_Destroyed; }

    using CAppObject::m_PauseWhenMinimized;
    bool m_RefuseClose = false;
    bool m_ErrorBeforeWindow = false; // an error in the start files, as the game reads them
    std::function<void()> m_AfterError; // then, before the window is made
    // Counted so a test can check OnDestroy ran exactly once per Run.
    int m_Destroyed = 0;

private:
    std::function<void(CTestApp&)> m_Body;
};

// Pumps until the application is invalidated; returns the number of turns (bounded).
int PumpUntilClosed(CAppObject& app, int limit = 1000)
{
    int turns = 0;
    // Short-circuiting means turns is not incremented on the turn that reports the close: a close
    // posted just before the first call gives 0, not 1.
    while (app.PumpMessage() && ++turns < limit)
        std::this_thread::yield();
    return turns;
}

// The body records what the registry and the main window handle were during the run; after Run
// both must be empty again.
TEST(AppLifecycleTest, MainRunReturnsOnlyAfterCloseAndUnregisters)
{
    CAppObject* seenApp = nullptr;
    WindowHandle seenWindow = nullptr;
    int turns = 0;
    CTestApp app([&](CTestApp& self) {
        seenApp = CAppManager::GetMyApp();
        seenWindow = GetMainWindowHandle();
        EXPECT_TRUE(self.IsInMainThread());
        // Three quiet turns, then the user's close reaches the hooks.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(self.PumpMessage());
        // Posted, not sent, so the close is only handled by the next pump.
        PostWindowMessage(GetMainWindowHandle(), kMessageClose, 0, 0);
        turns = PumpUntilClosed(self);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(seenApp, &app);
    EXPECT_NE(seenWindow, nullptr);
    EXPECT_EQ(turns, 0); // the close took effect in the first turn after it was posted
    EXPECT_EQ(app.m_Destroyed, 1);
    EXPECT_FALSE(app.IsInMainThread());
    EXPECT_EQ(CAppManager::GetMyApp(), nullptr);
    EXPECT_EQ(GetMainWindowHandle(), nullptr);
}

// With m_RefuseClose set, the close message is answered but the application stays valid and pumps
// on.
TEST(AppLifecycleTest, RefusedCloseIsHandledAndKeepsRunning)
{
    std::intptr_t refused = 0;
    bool validAfterRefusal = false;
    CTestApp app([&](CTestApp& self) {
        self.m_RefuseClose = true;
        refused = SendWindowMessage(GetMainWindowHandle(), kMessageClose, 0, 0);
        validAfterRefusal = self.PumpMessage();
        // A confirmed close skips the question.
        EXPECT_EQ(self.Close(), 1);
        EXPECT_FALSE(self.PumpMessage());
    });
    app.Run();
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(validAfterRefusal);
}

// Both messages end the application even with m_RefuseClose set, so OnQueryClose is not the one
// deciding.
TEST(AppLifecycleTest, QuitRequestAndTheWindowsEndAreAConfirmedClose)
{
    // A signal's quit; the window destroyed by another program, where no box could ask.
    for (const std::uint32_t message : {kMessageQuitRequest, kMessageWindowGone}) {
        // Tags any failure with the message value, since both iterations share the same
        // expectations.
        SCOPED_TRACE(message);
        CTestApp app([&](CTestApp& self) {
            self.m_RefuseClose = true;
            PostWindowMessage(GetMainWindowHandle(), message, 0, 0);
            EXPECT_FALSE(self.PumpMessage());
        });
        app.Run();
    }
}

// A second application: default MainThread, optional failing creation.
class CSecondApp : public CAppObject {
public:
    // Stops the application while the derived atomics that MainThread writes are still alive.
    ~CSecondApp() override { StopApp(); }
    int OnCreate() override { return m_FailCreate ? 1 : 0; }
    // Runs on the second application's own thread and records what it sees there before waking the
    // primary's waiter, so the test reads settled values.
    void MainThread() override
    {
        m_Thread = std::this_thread::get_id();
        m_SawMyApp = CAppManager::GetMyApp() == this;
        m_Entered = true;
        WakeWaiters();
        if (!m_LeaveAtOnce)
            CAppObject::MainThread();
    }
    bool m_FailCreate = false;
    bool m_LeaveAtOnce = false;
    // Atomic because the second application's thread writes them while the primary's thread polls
    // them.
    std::atomic<bool> m_SawMyApp{false};
    std::atomic<bool> m_Entered{false};
    std::thread::id m_Thread;
};

// A second application's Run returns at once while its own thread runs MainThread; each case is
// scoped so its destructor stops it before the next.
TEST(AppLifecycleTest, SecondApplicationsRunReturnsInEveryCase)
{
    CTestApp app([&](CTestApp& self) {
        {
            CSecondApp second;
            ASSERT_EQ(second.Run(), 0);
            EXPECT_TRUE(second.IsInMainThread());
            // Blocks until the second thread has entered MainThread, so the checks after it do not
            // race that thread.
            WaitServingPrimary([&] { return second.m_Entered.load(); });
            EXPECT_TRUE(second.m_SawMyApp);
            EXPECT_NE(second.m_Thread, std::this_thread::get_id());
            EXPECT_EQ(CAppManager::GetMyApp(), &self); // lookups are per thread
            EXPECT_EQ(CAppManager::GetLiveCount(), 2);
            EXPECT_EQ(second.Close(), 1); // sent across threads, answered by its pump
        }
        {
            // A failing OnCreate still lets Run return 0, but no main thread is left running.
            CSecondApp failing;
            failing.m_FailCreate = true;
            EXPECT_EQ(failing.Run(), 0);
            EXPECT_FALSE(failing.IsInMainThread());
        }
        {
            // Enters and leaves MainThread at once: Run must still return.
            CSecondApp brief;
            brief.m_LeaveAtOnce = true;
            EXPECT_EQ(brief.Run(), 0);
        }
        // All three second applications are destroyed by now, leaving only the primary counted.
        EXPECT_EQ(CAppManager::GetLiveCount(), 1);
        self.Close();
    });
    app.Run();
}

// The debug list window is an application of its own (the live count reaches 2), and it must be
// gone once the main application has ended.
TEST(AppLifecycleTest, WaitAllAppsDeletesTheOpenDebugWindow)
{
    std::vector<std::string> lines;
    CTestApp app([&](CTestApp& self) {
        SetDebugOutputFlag(true);
        ReportError("boom");
        // The format-style argument turns the doubled percent sign into one, as the expected line
        // shows.
        ReportWarning("50%% done");
        SetDebugOutputFlag(false);
        auto* window = dynamic_cast<CDebugListWindow*>(PeekDebugWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsInMainThread());
        EXPECT_FALSE(IsDebugWindowClosed());
        lines = window->GetLines();
        EXPECT_EQ(CAppManager::GetLiveCount(), 2);
        self.Close();
        PumpUntilClosed(self);
    });
    app.Run();
    EXPECT_EQ(lines, (std::vector<std::string>{"【エラー】 boom", "【警告】 50% done"}));
    EXPECT_FALSE(HasDebugWindow());
    EXPECT_EQ(CAppManager::GetLiveCount(), 1);
}

// A debug window the user closed is not reused: the next error opens a fresh one holding only the
// new line.
TEST(AppLifecycleTest, DebugWindowClosedByTheUserIsReplacedByTheNextError)
{
    CTestApp app([&](CTestApp& self) {
        ReportError("first");
        auto* first = dynamic_cast<CAppObject*>(PeekDebugWindow());
        ASSERT_NE(first, nullptr);
        PostWindowMessage(first->GetWindow().GetHandle(), kMessageClose, 0, 0);
        // Posting the close is asynchronous, so the test waits for the window to report itself
        // closed before the next error.
        WaitServingPrimary([] { return IsDebugWindowClosed(); });
        ReportError("second");
        auto* second = dynamic_cast<CDebugListWindow*>(PeekDebugWindow());
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(IsDebugWindowClosed());
        EXPECT_EQ(second->GetLines(), (std::vector<std::string>{"【エラー】 second"}));
        self.Close();
    });
    app.Run();
    EXPECT_FALSE(HasDebugWindow());
}

// The first report comes from OnPreCreate, so the debug window is opened before any main window;
// the test then checks where it stands once the main window exists.
TEST(AppLifecycleTest, ADebugWindowOpenedBeforeTheMainWindowMovesBesideItOnceItExists)
{
    // A main window made in full screen covers the display: the debug window stays where it
    // opened, beside nothing.
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "window");
        QWindowRect openedRect, debugRect, mainRect;
        int workWidth = 0, workHeight = 0;
        CTestApp app([&](CTestApp& self) {
            auto* debug = dynamic_cast<CDebugListWindow*>(PeekDebugWindow());
            ASSERT_NE(debug, nullptr);
            debugRect = debug->GetWindow().GetHandle()->GetOuterRect();
            mainRect = self.GetWindow().GetHandle()->GetOuterRect();
            GetWorkAreaSize(workWidth, workHeight);
            self.Close();
        });
        app.m_ErrorBeforeWindow = true;
        // Runs in OnPreCreate after the error, recording where the debug window opened before the
        // main window is created, then choosing full screen for it.
        app.m_AfterError = [&] {
            auto* debug = dynamic_cast<CDebugListWindow*>(PeekDebugWindow());
            if (debug)
                openedRect = debug->GetWindow().GetHandle()->GetOuterRect();
            SetFullScreenFlag(fullScreen);
        };
        app.Run();
        // Resets the flag so the next iteration and later tests start in a window.
        SetFullScreenFlag(false);
        if (fullScreen) {
            EXPECT_EQ(debugRect.left, openedRect.left);
            EXPECT_EQ(debugRect.top, openedRect.top);
            EXPECT_EQ(debugRect.Width(), openedRect.Width());
            EXPECT_EQ(debugRect.Height(), openedRect.Height());
            continue;
        }
        // Where a debug window opened now (Shift+F12) would go: beside the main window, not centred.
        const CDebugWindowPlacement place = PlaceDebugWindow(true, 640, 480, mainRect, workHeight);
        ASSERT_FALSE(place.centred) << "the work area leaves no room beside the main window";
        EXPECT_EQ(debugRect.left, place.x);
        EXPECT_EQ(debugRect.top, place.y);
        EXPECT_EQ(debugRect.Width(), place.width);
        EXPECT_EQ(debugRect.Height(), place.height);
    }
}

// A CMainObject is registered for the thread it is built on only for its lifetime: the lookup is
// empty again after its scope ends.
TEST(AppLifecycleTest, MainObjectRegistersForItsThread)
{
    class CLoop : public CMainObject {
    public:
        void MainLoop() override {}
    };
    CTestApp app([&](CTestApp& self) {
        {
            CLoop loop;
            EXPECT_EQ(CAppManager::GetMyMainObject(), &loop);
        }
        EXPECT_EQ(CAppManager::GetMyMainObject(), nullptr);
        self.Close();
    });
    app.Run();
}

// The pause flag alone decides whether a minimised window makes PumpMessage block.
TEST(AppLifecycleTest, MinimisedPumpWaitsOnlyWhenAsked)
{
    CTestApp app([&](CTestApp& self) {
        WindowHandle window = GetMainWindowHandle();
        // Without the pause flag a minimised window changes nothing.
        PostWindowMessage(window, kMessageSize, kSizeMinimized, 0);
        EXPECT_TRUE(self.PumpMessage());
        EXPECT_TRUE(self.GetWindow().IsMinimized());

        // From here on a minimised window makes PumpMessage wait for an activation or a quit.
        self.m_PauseWhenMinimized = true;
        std::atomic<bool> restored{false};
        std::thread restorer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // Set before the activation is posted, so reading it true after the pump proves the
            // pump waited for the helper thread.
            restored = true;
            PostWindowMessage(window, kMessageActivateApp, 1, 0);
        });
        EXPECT_TRUE(self.PumpMessage()); // stands still until the activation arrives
        EXPECT_TRUE(restored);
        EXPECT_FALSE(self.GetWindow().IsMinimized());
        restorer.join();

        // A quit request ends the wait as well.
        PostWindowMessage(window, kMessageSize, kSizeMinimized, 0);
        std::thread quitter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            PostWindowMessage(window, kMessageQuitRequest, 0, 0);
        });
        // The quit request ends the wait and invalidates the application, so this pump returns
        // false.
        EXPECT_FALSE(self.PumpMessage());
        quitter.join();
    });
    app.Run();
}

} // namespace
