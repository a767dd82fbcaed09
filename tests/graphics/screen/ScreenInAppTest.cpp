// The screen object inside a running application under SDL's dummy video driver: frames read
// back from the window, paint requests, suspension, full screen and back, the menu band.
#include "FakeDisplay.h"

#include "foundation/app/AppObject.h"
#include "foundation/app/WinMain.h"
#include "foundation/window/FullScreen.h"
#include "graphics/screen/DirectDraw.h"
#include "foundation/paths/FilePaths.h"
#include "platform/clock/Clock.h"
#include "platform/clock/FakeClock.h"
#include "platform/fs/HostPath.h"
#include "platform/picture/PictureEncoder.h"
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

constexpr int kBand = 20;

class CScreenApp : public CAppObject {
public:
    explicit CScreenApp(std::function<void(CScreenApp&)> body) : m_Body(std::move(body)) {}
    ~CScreenApp() override { StopApp(); }
    int OnPreCreate() override
    {
        m_Window.SetMenuBandHeight(kBand);
        return 0;
    }
    void MainThread() override { m_Body(*this); }
    void Drain()
    {
        for (int i = 0; i < 5; ++i)
            PumpMessage();
    }

private:
    std::function<void(CScreenApp&)> m_Body;
};

// The menu band's tests: a fake clock, and a fake display whose focus and cursor they set.
class ScreenInAppBand : public ::testing::Test {
protected:
    FakeClock clock;
    ScopedClock useClock{clock};
    ScopedFakeDisplay display;
    FakeDisplayState& state = display.State();
};

// Fills the back buffer with a pattern whose alpha bytes are garbage.
void FillPattern(CDIBSurface32& surface, std::uint32_t seed)
{
    CDIBSurfaceImpl* impl = surface.GetImpl();
    for (int y = 0; y < impl->GetHeight(); ++y)
        for (int x = 0; x < impl->GetWidth(); ++x)
            impl->GetLine(y)[x] = (static_cast<std::uint32_t>(x * 7 + y) << 24) ^
                                  (seed + static_cast<std::uint32_t>(x) * 0x010301u + static_cast<std::uint32_t>(y) * 0x030001u);
}

// True when the frame shows the back buffer's colours below the band.
::testing::AssertionResult ShowsBuffer(IScreenPresenter* presenter, const CDIBSurface32& buffer)
{
    std::vector<std::uint32_t> frame;
    int width = 0, height = 0;
    if (!presenter || !presenter->ReadFrame(frame, width, height))
        return ::testing::AssertionFailure() << "no frame";
    const CDIBSurfaceImpl* impl = buffer.GetImpl();
    if (width != impl->GetWidth() || height != impl->GetHeight() + kBand)
        return ::testing::AssertionFailure() << "frame " << width << "x" << height;
    for (int y = 0; y < impl->GetHeight(); ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t want = impl->GetPixel(x, y) & 0xFFFFFFu;
            const std::uint32_t got = frame[static_cast<std::size_t>((y + kBand) * width + x)];
            if (got != want)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << got
                                                     << " != " << want;
        }
    return ::testing::AssertionSuccess();
}

TEST(ScreenInApp, PresentedFrameShowsTheBackBufferBelowTheBandUnlessSuspended)
{
    CScreenApp app([](CScreenApp& self) {
        CDirectDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(false), 0);
        CDIBSurface32* buffer = screen.GetSecondary();
        ASSERT_NE(buffer, nullptr);
        FillPattern(*buffer, 0x102030);
        EXPECT_EQ(screen.Redraw(nullptr, 1), 1);
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), *buffer));

        // A dirty rectangle uploads only its area.
        CDIBSurface32 first;
        first.Create(640, 480, 0);
        first.BlitOpaque(buffer, 0, 0, nullptr, nullptr, nullptr);
        FillPattern(*buffer, 0x405060);
        const RECT dirty{10, 20, 30, 40};
        screen.Redraw(&dirty, 1);
        first.BlitOpaque(buffer, 10, 20, &dirty, nullptr, nullptr);
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), first));

        // Suspended: neither Redraw nor a paint request draws.
        screen.m_Suspended = true;
        FillPattern(*buffer, 0x708090);
        EXPECT_NE(screen.Redraw(nullptr, 1), 0);
        GetMainWindowHandle()->RequestPaint();
        self.Drain();
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), first));

        // A paint request (the window's expose) draws the whole buffer once resumed.
        screen.m_Suspended = false;
        GetMainWindowHandle()->RequestPaint();
        self.Drain();
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), *buffer));
    });
    EXPECT_EQ(app.Run(), 0);
}

TEST(ScreenInApp, RefreshShowsANewModeWholeAndLeavesAStillBufferAlone)
{
    CScreenApp app([](CScreenApp& self) {
        CDirectDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(false), 0);
        CDIBSurface32* buffer = screen.GetSecondary();
        FillPattern(*buffer, 0x112233);
        screen.RefreshWindow();  // the new back buffer goes up whole
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), *buffer));

        // Drawing without a Redraw is not shown by the per-frame refresh: only a Redraw says
        // what changed.
        CDIBSurface32 before;
        before.Create(640, 480, 0);
        before.BlitOpaque(buffer, 0, 0, nullptr, nullptr, nullptr);
        FillPattern(*buffer, 0x445566);
        screen.RefreshWindow();
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), before));

        // The end of a suspension shows the whole buffer again.
        screen.m_Suspended = true;
        screen.RefreshWindow();
        screen.m_Suspended = false;
        screen.RefreshWindow();
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), *buffer));
        self.Drain();
    });
    EXPECT_EQ(app.Run(), 0);
}

TEST(ScreenInApp, FullScreenAndBackRestoresTheWindowSize)
{
    FakeClock clock;
    ScopedClock useClock(clock);
    CScreenApp app([](CScreenApp& self) {
        CDirectDraw screen;
        ASSERT_EQ(screen.SetDisplay(false, 640, 480, 32), 0);
        self.Drain();
        // A window stores depth 0, which no full-screen mode takes: the depth comes again.
        ASSERT_EQ(screen.SetDisplay(true, 0, 0, 32), 0);
        EXPECT_TRUE(screen.IsFullScreen());
        self.Drain();
        EXPECT_EQ(screen.Redraw(nullptr, 1), 1);
        int fullWidth = 0, fullHeight = 0;
        GetMainWindowHandle()->GetClientSize(fullWidth, fullHeight);
        EXPECT_NE(fullWidth, 640);  // the desktop of the dummy driver is larger
        ASSERT_EQ(screen.ChangeDisplay(false), 0);
        self.Drain();
        int width = 0, height = 0;
        GetMainWindowHandle()->GetClientSize(width, height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        FillPattern(*screen.GetSecondary(), 0x010203);
        EXPECT_EQ(screen.Redraw(nullptr, 1), 1);
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), *screen.GetSecondary()));
    });
    EXPECT_EQ(app.Run(), 0);
    SetFullScreenFlag(false);
}

TEST_F(ScreenInAppBand, MenuBarIsReportedWhenItComesUpWhileItStaysAndWhenItGoes)
{
    CScreenApp app([&](CScreenApp& self) {
        CDirectDraw screen;
        EXPECT_EQ(screen.m_MenuBarHeight, kBand);
        EXPECT_FALSE(screen.CheckMenuBar());  // no back buffer yet
        ASSERT_EQ(screen.ChangeDisplay(false), 0);
        state.active = true;
        state.cursorY = 5;
        EXPECT_FALSE(screen.CheckMenuBar());  // a window shows its band apart from the picture
        ASSERT_EQ(screen.ChangeDisplay(true), 0);
        self.Drain();
        struct Step {
            bool active;
            int cursorY;
            bool result;
        };
        const Step steps[] = {
            {true, 100, false},  // below the band
            {true, 5, true},     // comes up
            {true, kBand - 1, true},  // stays
            {true, kBand, true},      // goes
            {true, 300, false},
            {false, 5, false},   // another window is active
        };
        for (const Step& step : steps) {
            state.active = step.active;
            state.cursorY = step.cursorY;
            EXPECT_EQ(screen.CheckMenuBar(), step.result) << "cursor row " << step.cursorY;
        }
        // Minimized: false, and the band's last state is kept for the restore.
        state.active = true;
        state.cursorY = 5;
        EXPECT_TRUE(screen.CheckMenuBar());
        // The dummy driver cannot minimize: the window is told as the host would tell it.
        PostWindowMessage(GetMainWindowHandle(), kMessageSize, kSizeMinimized, 0);
        self.Drain();
        ASSERT_TRUE(self.GetWindow().IsMinimized());
        state.cursorY = 300;
        EXPECT_FALSE(screen.CheckMenuBar());
        PostWindowMessage(GetMainWindowHandle(), kMessageSize, kSizeRestored, MakePointParam(640, 480));
        self.Drain();
        ASSERT_FALSE(self.GetWindow().IsMinimized());
        EXPECT_TRUE(screen.CheckMenuBar());  // the band went away while minimized
        EXPECT_FALSE(screen.CheckMenuBar());
        ASSERT_EQ(screen.ChangeDisplay(false), 0);
    });
    EXPECT_EQ(app.Run(), 0);
    SetFullScreenFlag(false);
}

TEST_F(ScreenInAppBand, InFullScreenTheShownBandKeepsTheRowsBelowIt)
{
    CScreenApp app([&](CScreenApp& self) {
        CDirectDraw screen;
        ASSERT_EQ(screen.SetDisplay(true, 64, 48, 32), 0);
        self.Drain();
        CDIBSurface32* buffer = screen.GetSecondary();
        ASSERT_NE(buffer, nullptr);
        state.active = true;
        state.cursorY = 100;   // the band is hidden: the whole picture
        FillPattern(*buffer, 0x102030);
        ASSERT_EQ(screen.Redraw(nullptr, 1), 1);
        CDIBSurface32 first;
        first.Create(64, 48, 0);
        first.BlitOpaque(buffer, 0, 0, nullptr, nullptr, nullptr);

        state.cursorY = 3;     // the band comes up over the top rows
        FillPattern(*buffer, 0x405060);
        ASSERT_EQ(screen.Redraw(nullptr, 1), 1);
        std::vector<std::uint32_t> frame;
        int width = 0, height = 0;
        ASSERT_TRUE(screen.GetPresenter()->ReadFrame(frame, width, height));
        // The desktop shows the picture scaled by a whole factor (the dummy's 1024 x 768).
        const int scale = width / 64;
        ASSERT_GE(scale, 1);
        ASSERT_EQ(height, 48 * scale);
        for (int y = 0; y < 48; ++y) {
            const CDIBSurface32& shown = y < kBand ? first : *buffer;
            for (int x = 0; x < 64; ++x) {
                const std::size_t at = static_cast<std::size_t>((y * scale + scale / 2) * width + x * scale + scale / 2);
                ASSERT_EQ(frame[at], shown.GetImpl()->GetPixel(x, y) & 0xFFFFFFu) << x << "," << y;
            }
        }
        ASSERT_EQ(screen.ChangeDisplay(false), 0);
    });
    EXPECT_EQ(app.Run(), 0);
    SetFullScreenFlag(false);
}

// A picture from a game folder, drawn into the back buffer and shown. Under a real X server
// (xvfb-run with SDL_VIDEODRIVER=x11) QLS_SCREEN_HOLD_MS keeps the window up for a screenshot.
TEST(ScreenInApp, PictureFromAGameFolderShowsInTheWindow)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(QLS_TEST_BINARY_DIR) / "screen_game";
    fs::remove_all(root);
    fs::create_directories(root / "Game" / "bg");
    QDecodedPicture picture;
    picture.width = 640;
    picture.height = 480;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)  // four colour bands and a diagonal stripe
            picture.pixels.push_back(std::abs(x - y) < 12 ? 0xFFFFFFFFu
                                     : y < 120           ? 0xFFD03020u
                                     : y < 240           ? 0xFF20A040u
                                     : y < 360           ? 0xFF2050D0u
                                                         : 0xFFE0C020u);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(EncodePicture(picture, QPictureFormat::Png, png));
    std::ofstream(root / "Game" / "bg" / "Title.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::string base;
    ASSERT_TRUE(HostToEnginePath(root.string(), base));
    const std::string oldBase = GetCurrentDirectoryPath();
    SetCurrentDirectoryPath(base + "\\");
    const char* hold = std::getenv("QLS_SCREEN_HOLD_MS");

    CScreenApp app([&](CScreenApp& self) {
        CDirectDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(false), 0);
        CDIBSurface32 title;
        ASSERT_EQ(title.Load("Game\\BG\\title.PNG", false), 0);
        EXPECT_EQ(screen.BlitOpaque(&title, 0, 0, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(screen.Redraw(nullptr, 1), 1);
        EXPECT_TRUE(ShowsBuffer(screen.GetPresenter(), title));
        if (hold) {
            const std::uint32_t until = ClockNowMs() + static_cast<std::uint32_t>(std::atoi(hold));
            while (static_cast<std::int32_t>(until - ClockNowMs()) > 0) {
                self.Drain();
                screen.Redraw(nullptr, 1);
                ClockSleepMs(20);
            }
        }
    });
    EXPECT_EQ(app.Run(), 0);
    SetCurrentDirectoryPath(oldBase);
    fs::remove_all(root);
}

} // namespace
