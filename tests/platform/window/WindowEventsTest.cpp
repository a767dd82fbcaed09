#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

namespace {

struct Got {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Got&) const = default;
};

std::vector<Got> DrainFor(WindowHandle window)
{
    std::vector<Got> got;
    QWindowMessage message;
    while (PeekWindowMessage(message))
        if (message.window == window)
            got.push_back({message.message, message.wParam, message.lParam});
    return got;
}

// SDL turns SIGINT and SIGTERM into a quit event only when it finds them at their default as the
// window system starts, which hands SIGHUP to SIGTERM's handler; and the tools' cases of this
// program put their own handlers in for the rest of the process. So the window system's handlers
// are taken once, before any case runs, and the signal case puts them back for its own raise,
// as the player has them. A program started in the background inherits SIGINT ignored, and one
// started under nohup SIGHUP: the default stands in while the window system starts, and the
// inherited disposition comes back after.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_WindowSystemSignals[3] = {};
bool g_HaveWindowSystemSignals = false;

class WindowSystemSignalHandlers : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (g_HaveWindowSystemSignals) // a repeated run sets up again; the handlers are taken already
            return;
        struct sigaction inherited[3] = {};
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        for (int i = 0; i < 3; ++i) {
            sigaction(kQuitSignals[i], nullptr, &inherited[i]);
            sigaction(kQuitSignals[i], &byDefault, nullptr);
        }
        if (InitWindowSystem()) {
            g_HaveWindowSystemSignals = true;
            for (int i = 0; i < 3; ++i)
                g_HaveWindowSystemSignals = g_HaveWindowSystemSignals &&
                                            sigaction(kQuitSignals[i], nullptr, &g_WindowSystemSignals[i]) == 0 &&
                                            g_WindowSystemSignals[i].sa_handler != SIG_DFL;
        }
        for (int i = 0; i < 3; ++i)
            if (inherited[i].sa_handler != SIG_DFL)
                sigaction(kQuitSignals[i], &inherited[i], nullptr);
    }
};
[[maybe_unused]] const auto* const g_WindowSystemSignalEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowSystemSignalHandlers);

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        CPlatformWindowDesc desc;
        desc.caption = "\x83\x65\x83\x58\x83\x67"; // "テスト" in code page 932
        desc.clientWidth = 320;
        desc.clientHeight = 200;
        desc.topBand = 20;
        m_Window = CreatePlatformWindow(desc);
        ASSERT_NE(m_Window, nullptr) << GetWindowSystemError();
        DrainFor(m_Window.get());
        m_Id = SDL_GetWindowID(GetSdlWindow(m_Window.get()));
    }
    std::unique_ptr<IPlatformWindow> m_Window;
    Uint32 m_Id = 0;
};

TEST_F(WindowEventsTest, InjectedEventsBecomeMessages)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = m_Id;
    key.key.keysym.scancode = SDL_SCANCODE_UP;
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&key);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = m_Id;
    motion.motion.x = 5;
    motion.motion.y = 15; // inside the 20-pixel band: above the picture
    motion.motion.state = SDL_BUTTON_LMASK;
    SDL_PushEvent(&motion);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = m_Id;
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.windowID = m_Id;
    window.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&window);
    window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&window);
    window.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&window);

    const std::vector<Got> got = DrainFor(m_Window.get());
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(got[0], (Got{kMessageKeyDown, 0xC8, 0}));
    EXPECT_EQ(got[1], (Got{kMessageKeyUp, 0x1E, 0}));
    EXPECT_EQ(got[2], (Got{kMessageMouseMove, kMouseLeft, MakePointParam(5, -5)}));
    EXPECT_EQ(got[3].message, kMessageMouseWheel);
    EXPECT_EQ(WheelDeltaOf(got[3].wParam), -2 * kWheelDelta);
    EXPECT_EQ(got[4], (Got{kMessageSize, kSizeMinimized, 0}));
    EXPECT_EQ(got[5], (Got{kMessageActivateApp, 1, 0}));
    EXPECT_EQ(got[6], (Got{kMessageSetFocus, 0, 0}));
    EXPECT_EQ(got.back(), (Got{kMessageClose, 0, 0}));
    // The focus that came after the minimise leaves the window minimised; a restore ends it.
    EXPECT_TRUE(m_Window->IsMinimized());
    window.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&window);
    DrainFor(m_Window.get());
    EXPECT_FALSE(m_Window->IsMinimized());
}

TEST_F(WindowEventsTest, InFullScreenPointerPositionsArePicturePixelsWithoutTheBand)
{
    // The picture, 320 x 200, scaled over the display at its logical size; no band above it.
    auto presenter = CreateScreenPresenter(m_Window.get());
    ASSERT_NE(presenter, nullptr);
    m_Window->SetFullScreen(true);
    ASSERT_TRUE(presenter->SetMode(320, 200, true));
    SDL_Renderer* renderer = SDL_GetRenderer(GetSdlWindow(m_Window.get()));
    ASSERT_NE(renderer, nullptr);
    int x = 0, y = 0;
    SDL_RenderLogicalToWindow(renderer, 160.0f, 100.0f, &x, &y);
    DrainFor(m_Window.get());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = m_Id;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    std::vector<Got> got = DrainFor(m_Window.get());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (Got{kMessageMouseMove, 0, MakePointParam(160, 100)}));

    // Back in the window, the band is above the picture again.
    m_Window->SetFullScreen(false);
    m_Window->SetClientSize(320, 200);
    ASSERT_TRUE(presenter->SetMode(320, 200, false));
    DrainFor(m_Window.get());
    motion.motion.x = 160;
    motion.motion.y = 120;
    SDL_PushEvent(&motion);
    got = DrainFor(m_Window.get());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), (Got{kMessageMouseMove, 0, MakePointParam(160, 100)}));
    presenter.reset();
}

TEST_F(WindowEventsTest, QuitSignalsArriveAsQuitRequest)
{
    // Ctrl-C, kill, and a closed terminal or a logout: each one quit request, and the process
    // goes on to serve it.
    ASSERT_TRUE(g_HaveWindowSystemSignals) << "the window system left a quit signal at its default";
    for (const int signal : kQuitSignals) {
        SCOPED_TRACE(signal);
        struct sigaction before[3] = {};
        for (int i = 0; i < 3; ++i)
            sigaction(kQuitSignals[i], &g_WindowSystemSignals[i], &before[i]);
        std::raise(signal);
        const std::vector<Got> got = DrainFor(m_Window.get());
        for (int i = 0; i < 3; ++i)
            sigaction(kQuitSignals[i], &before[i], nullptr);
        EXPECT_EQ(got, (std::vector<Got>{{kMessageQuitRequest, 0, 0}}));
    }
}

TEST_F(WindowEventsTest, ALookBetweenPumpsTakesNothingAndLeavesThePaintsForThePump)
{
    int paints = 0;
    m_Window->SetPaintHandler([&] { ++paints; });
    DrainFor(m_Window.get());
    paints = 0;
    ASSERT_TRUE(PushKeyEvent(m_Window.get(), kKeyEscape, true));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = m_Id;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    m_Window->RequestPaint();

    PumpWindowEvents();
    EXPECT_EQ(paints, 0);
    const auto escape = [](const QWindowMessage& m) { return m.message == kMessageKeyDown && m.wParam == kKeyEscape; };
    const auto closing = [](const QWindowMessage& m) { return m.message == kMessageClose; };
    EXPECT_TRUE(IsMessageWaiting(escape));
    EXPECT_TRUE(IsMessageWaiting(closing));
    EXPECT_FALSE(IsMessageWaiting([](const QWindowMessage& m) { return m.message == kMessageQuitRequest; }));
    // Looked at twice, taken by neither look: the pump finds both in their order, and paints.
    EXPECT_EQ(DrainFor(m_Window.get()), (std::vector<Got>{{kMessageKeyDown, kKeyEscape, 0}, {kMessageClose, 0, 0}}));
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(IsMessageWaiting(escape));
    m_Window->SetPaintHandler({});
}

TEST_F(WindowEventsTest, ClientSizeExcludesTheBand)
{
    int width = 0, height = 0;
    m_Window->GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    const QWindowRect outer = m_Window->GetOuterRect();
    EXPECT_GE(outer.Height(), 220);
}

TEST_F(WindowEventsTest, MessagesOfADestroyedWindowAreDropped)
{
    WindowHandle gone = m_Window.get();
    PostWindowMessage(gone, kMessageUser, 1, 2);
    m_Window.reset();
    EXPECT_TRUE(DrainFor(gone).empty());
    EXPECT_EQ(SendWindowMessage(gone, kMessageUser, 0, 0), 0);
    PostWindowMessage(gone, kMessageUser, 0, 0); // ignored, no crash
}

std::intptr_t Doubling(const QWindowMessage& message) { return static_cast<std::intptr_t>(message.wParam) * 2; }

TEST(WindowThreadsTest, WorkerWindowsAndCrossThreadMessages)
{
    ASSERT_TRUE(InitWindowSystem());
    ASSERT_TRUE(IsPrimaryThread());
    SetWindowMessageDispatcher(&Doubling);

    // A worker makes its window through the primary thread and blocks for its messages.
    std::atomic<IPlatformWindow*> workerWindow{nullptr};
    std::atomic<int> received{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        CPlatformWindowDesc desc;
        auto window = CreatePlatformWindow(desc);
        workerWindow = window.get();
        WakeWaiters();
        QWindowMessage message;
        while (GetWindowMessage(message) != 0) {
            if (message.message == kMessageUser)
                received = static_cast<int>(message.wParam);
            if (message.message == kMessageClose)
                break;
        }
        window.reset(); // destroyed through the primary thread as well
        done = true;
        WakeWaiters();
    });
    WaitServingPrimary([&] { return workerWindow.load() != nullptr; });
    EXPECT_FALSE(IsPrimaryThread() && workerWindow.load()->GetOwnerThread() == std::this_thread::get_id());

    // Sent from the primary thread: answered by the worker's message wait.
    EXPECT_EQ(SendWindowMessage(workerWindow.load(), kMessageUser + 1, 21, 0), 42);
    PostWindowMessage(workerWindow.load(), kMessageUser, 7, 0);
    PostWindowMessage(workerWindow.load(), kMessageClose, 0, 0);
    WaitServingPrimary([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(received, 7);
    SetWindowMessageDispatcher(nullptr);
}

TEST(WindowThreadsTest, PrimaryAnswersSentMessagesWhileItWaits)
{
    ASSERT_TRUE(InitWindowSystem());
    SetWindowMessageDispatcher(&Doubling);
    CPlatformWindowDesc desc;
    auto window = CreatePlatformWindow(desc);
    ASSERT_NE(window, nullptr);
    PostWindowMessage(window.get(), kMessageUser, 1, 0); // posted: stays for the pump
    std::atomic<std::intptr_t> answer{-1};
    std::thread sender([&] {
        answer = SendWindowMessage(window.get(), kMessageUser, 50, 0);
        WakeWaiters();
    });
    WaitServingPrimary([&] { return answer.load() != -1; });
    sender.join();
    EXPECT_EQ(answer, 100);
    QWindowMessage message;
    do {
        ASSERT_TRUE(PeekWindowMessage(message));
    } while (message.message != kMessageUser);
    EXPECT_EQ(message.wParam, 1u);
    SetWindowMessageDispatcher(nullptr);
}

// Records what the dispatcher is handed, and answers with the message's wParam doubled.
std::vector<Got> g_Dispatched;
std::intptr_t RecordingDoubling(const QWindowMessage& message)
{
    g_Dispatched.push_back({message.message, message.wParam, message.lParam});
    return Doubling(message);
}

TEST(WindowThreadsTest, AWaitingMessageIsDispatchedAheadOfThoseBeforeItWhichKeepTheirOrder)
{
    ASSERT_TRUE(InitWindowSystem());
    SetWindowMessageDispatcher(&RecordingDoubling);
    CPlatformWindowDesc desc;
    auto window = CreatePlatformWindow(desc);
    ASSERT_NE(window, nullptr);
    DrainFor(window.get());
    g_Dispatched.clear();
    const auto closing = [](const QWindowMessage& m) { return m.message == kMessageClose; };
    EXPECT_FALSE(DispatchWaitingMessage(closing));

    PostWindowMessage(window.get(), kMessageUser, 1, 0);
    PostWindowMessage(window.get(), kMessageClose, 2, 0);
    PostWindowMessage(window.get(), kMessageUser, 3, 0);
    PostWindowMessage(window.get(), kMessageClose, 4, 0);
    EXPECT_TRUE(DispatchWaitingMessage(closing));
    EXPECT_EQ(g_Dispatched, (std::vector<Got>{{kMessageClose, 2, 0}}));
    EXPECT_EQ(DrainFor(window.get()), (std::vector<Got>{{kMessageUser, 1, 0}, {kMessageUser, 3, 0}, {kMessageClose, 4, 0}}));

    // Sent from another thread: the sender gets the result of the dispatch.
    std::atomic<std::intptr_t> answer{-1};
    std::thread sender([&] {
        answer = SendWindowMessage(window.get(), kMessageClose, 21, 0);
        WakeWaiters();
    });
    while (!IsMessageWaiting(closing))
        std::this_thread::yield();
    g_Dispatched.clear();
    EXPECT_TRUE(DispatchWaitingMessage(closing));
    sender.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(g_Dispatched, (std::vector<Got>{{kMessageClose, 21, 0}}));
    EXPECT_FALSE(DispatchWaitingMessage(closing));
    SetWindowMessageDispatcher(nullptr);
}

TEST(WindowThreadsTest, BlockedPrimaryWakesForAPost)
{
    ASSERT_TRUE(InitWindowSystem());
    CPlatformWindowDesc desc;
    auto window = CreatePlatformWindow(desc);
    ASSERT_NE(window, nullptr);
    std::thread poster([&] { PostWindowMessage(window.get(), kMessageUser, 9, 0); });
    QWindowMessage message;
    do {
        ASSERT_EQ(GetWindowMessage(message), 1);
    } while (message.message != kMessageUser);
    EXPECT_EQ(message.wParam, 9u);
    poster.join();

    PostQuitMessage(3);
    while (GetWindowMessage(message) != 0) {
    }
    EXPECT_EQ(message.message, kMessageQuit);
    EXPECT_EQ(message.wParam, 3u);
}

} // namespace
