// Movies: where they show by fit mode, and the layer manager playing a clip written by the
// test, on a clock the test controls, with the cancel input skipping it when allowed.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/input/InputState.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/services/InputService.h"
#include "foundation/services/LayerHost.h"
#include "layers/LayerManagerScene.h"
#include "layers/WindowKeys.h"
#include "layers/movie/MovieFit.h"
#include "platform/audio/SoundOutput.h"
#include "platform/codec/MediaInput.h"
#include "platform/clock/FakeClock.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"
#include "support/TestClips.h"
#include "support/TempFolder.h"

namespace {

TEST(MovieFit, WhereTheMovieShows)
{
    const struct {
        int mw, mh, mode;
        int x, y, w, h;
        RECT screen;
    } cases[] = {
        {320, 240, 0, 160, 120, 320, 240, {160, 120, 480, 360}},
        {320, 240, 1, 0, 0, 640, 480, {0, 0, 640, 480}},
        {320, 240, 2, 0, 0, 640, 480, {0, 0, 640, 480}},
        {320, 240, 3, 0, 0, 640, 480, {0, 0, 640, 480}},
        {320, 240, 4, 160, 120, 320, 240, {160, 120, 480, 360}},   // outside 0-3: as 0
        {320, 240, -1, 160, 120, 320, 240, {160, 120, 480, 360}},
        {320, 120, 1, 0, 120, 640, 240, {0, 120, 640, 360}},
        {320, 120, 2, -320, 0, 1280, 480, {0, 0, 640, 480}},        // wider than the screen: cut to it
        {800, 600, 0, 0, 0, 640, 480, {0, 0, 640, 480}},            // the centre of a larger movie
        {0, 0, 1, 320, 240, 0, 0, {320, 240, 320, 240}},            // no size: as 0
    };
    for (const auto& c : cases) {
        const QMovieFit fit = FitMovie(c.mw, c.mh, 640, 480, c.mode);
        EXPECT_EQ(c.x, fit.x) << c.mw << "x" << c.mh << " mode " << c.mode;
        EXPECT_EQ(c.y, fit.y) << c.mw << "x" << c.mh << " mode " << c.mode;
        EXPECT_EQ(c.w, fit.w) << c.mw << "x" << c.mh << " mode " << c.mode;
        EXPECT_EQ(c.h, fit.h) << c.mw << "x" << c.mh << " mode " << c.mode;
        EXPECT_EQ(c.screen.left, fit.screen.left);
        EXPECT_EQ(c.screen.top, fit.screen.top);
        EXPECT_EQ(c.screen.right, fit.screen.right);
        EXPECT_EQ(c.screen.bottom, fit.screen.bottom);
    }
    const QMovieFit centre = FitMovie(800, 600, 640, 480, 0);
    EXPECT_EQ(80, centre.source.left);
    EXPECT_EQ(60, centre.source.top);
    EXPECT_EQ(720, centre.source.right);
}

// Frame i of the clip is red for i < 5, then green.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

// The sound device is the capture output: nothing plays the mix unless a test renders it.
class MoviePlayback : public LayerManager {
protected:
    void SetUp() override
    {
        LayerManager::SetUp();
        SetSoundOutputKind(SoundOutputKind::Capture);
        MovieClipShape shape;
        shape.width = 160;
        shape.height = 120;
        shape.frames = 10;
        shape.toneHz = 330;
        ASSERT_TRUE(WriteMovieClip(m_Folder.Host("clip.mpg"), shape, [](int frame, std::uint32_t* pixels) {
            std::fill(pixels, pixels + 160 * 120, 0xFF000000u | (frame < 5 ? kRed : kGreen));
        }));
        m_Layers.GetLayer(0)->LoadFile("<:000080:>");
        ShowNow();
    }
    void TearDown() override
    {
        SetSoundOutputKind(SoundOutputKind::System);
        LayerManager::TearDown();
    }
    bool Near(std::uint32_t pixel, std::uint32_t color) const
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((color >> shift) & 0xFF)) > 24)
                return false;
        return true;
    }

    FakeClock m_Clock{1000};
    ScopedClock m_UseClock{m_Clock};
    CTempFolder m_Folder;
};

TEST_F(MoviePlayback, AClipDrawsEachFrameWhenItIsDueAndEnds)
{
    m_Layers.PlayMovie(m_Folder.Engine("clip.mpg"), 3, false);
    EXPECT_EQ(QLayerBase::kMovie, m_Layers.GetState());
    EXPECT_FALSE(m_Layers.IsIdle());
    m_Screen.m_Presents.clear();
    m_Layers.Update();
    EXPECT_TRUE(Near(Pixel(320, 240), kRed));
    ASSERT_EQ(1u, m_Screen.m_Presents.size());
    EXPECT_EQ(640, m_Screen.m_Presents[0].right);
    const std::uint32_t start = m_Clock.NowMs();
    for (int frame = 1; frame < 10; ++frame)
        m_Layers.Update();
    EXPECT_EQ(360u, m_Clock.NowMs() - start);  // each frame waited for its time
    EXPECT_TRUE(Near(Pixel(0, 0), kGreen));
    EXPECT_EQ(10u, m_Screen.m_Presents.size());
    EXPECT_EQ(2, FramesToIdle());  // the last frame's own length, then the scene again
    EXPECT_EQ(0x000080u, Pixel(320, 240));
    EXPECT_TRUE(m_Layers.IsIdle());

    // Frames already over are dropped when the clock has run ahead, and a second movie plays.
    m_Layers.PlayMovie(m_Folder.Engine("clip.mpg"), 0, false);
    m_Layers.Update();
    m_Clock.Advance(250);
    m_Screen.m_Presents.clear();
    m_Layers.Update();  // 250 ms in: frame 6
    EXPECT_TRUE(Near(Pixel(320, 240), kGreen));
    EXPECT_EQ(0x000000u, Pixel(50, 50));  // mode 0: 160 x 120 in the middle of a black screen
    ASSERT_EQ(1u, m_Screen.m_Presents.size());
    EXPECT_EQ(240, m_Screen.m_Presents[0].left);
    EXPECT_EQ(180, m_Screen.m_Presents[0].top);
    EXPECT_LT(FramesToIdle(), 8);
}

TEST_F(MoviePlayback, TheSoundGoesToTheMixerAndThePicturesFollowIt)
{
    m_Layers.PlayMovie(m_Folder.Engine("clip.mpg"), 3, false);
    m_Layers.Update();  // frame 0, on the movie's own time
    CaptureSoundOutput* output = GetOpenCaptureOutput();
    ASSERT_NE(nullptr, output);
    // 250 ms of the mix, 10 ms at a time, while the engine clock stands still.
    std::vector<float> mix;
    for (int i = 0; i < 25; ++i) {
        const std::vector<float> part = output->Render(kSoundOutputRate / 100);
        mix.insert(mix.end(), part.begin(), part.end());
    }
    // The 330 Hz tone: loud enough, and about 82 rises through zero in the left channel.
    double energy = 0;
    int rises = 0;
    for (size_t i = 2; i < mix.size(); i += 2) {
        energy += mix[i] * mix[i];
        rises += mix[i - 2] < 0 && mix[i] >= 0;
    }
    EXPECT_GT(energy / (mix.size() / 2), 0.01);
    EXPECT_NEAR(82, rises, 6);
    // The last render started 240 ms into the track: frame 6 is due without waiting.
    const std::uint32_t before = m_Clock.NowMs();
    ASSERT_EQ(1, m_Layers.GetMovie().Update());
    EXPECT_EQ(before, m_Clock.NowMs());
    EXPECT_NEAR(240, m_Layers.GetMovie().GetPosition(), 10);
    EXPECT_TRUE(Near(Pixel(320, 240), kGreen));
    // Volume 500 of 1000 is 50 dB below full.
    m_Layers.GetMovie().SetVolume(500);
    const std::vector<float> quiet = output->Render(kSoundOutputRate / 10);
    double quietEnergy = 0;
    for (size_t i = 0; i < quiet.size(); i += 2)
        quietEnergy += quiet[i] * quiet[i];
    EXPECT_LT(quietEnergy / (quiet.size() / 2), energy / (mix.size() / 2) / 50);
}

TEST_F(MoviePlayback, AFileThatCannotBePlayedEndsAtTheNextFrame)
{
    m_Layers.PlayMovie(m_Folder.Engine("missing.mpg"), 1, true);
    EXPECT_NE(std::string::npos, g_ErrorLog.GetLastMessage().find("QMovieDS::Open"));
    EXPECT_EQ(0u, Pixel(320, 240));  // cleared to black
    EXPECT_EQ(1, FramesToIdle());
    EXPECT_EQ(0x000080u, Pixel(320, 240));
}

// Records what the layer manager asks of the game core.
class CRecordingHost : public QLayerHost {
public:
    bool HasSaveLoadPage() override { return true; }
    void EnableMenuItem(int id, bool enabled) override { m_Items.push_back(enabled ? id : -id); }
    void StopAllSounds() override { ++m_SoundStops; }

    std::vector<int> m_Items;  // negative: greyed
    int m_SoundStops = 0;
};

TEST_F(MoviePlayback, AMovieStartsWithTheGameSilentAndItsSaveItemsGreyed)
{
    CRecordingHost host;
    QLayerHost* previous = SetLayerHost(&host);
    m_Layers.PlayMovie(m_Folder.Engine("missing.mpg"), 0, false);
    EXPECT_EQ((std::vector<int>{-11, -12, -13, -14}), host.m_Items);
    EXPECT_EQ(1, host.m_SoundStops);
    FramesToIdle();
    EXPECT_EQ(1, host.m_SoundStops);
    SetLayerHost(previous);
}

class MovieSkip : public MoviePlayback {
protected:
    void SetUp() override
    {
        MoviePlayback::SetUp();
        m_Keys.Open();
    }
    void TearDown() override
    {
        m_Keys.Close();
        MoviePlayback::TearDown();
    }
    // One frame: the key goes down in it (0: none) and up before the next, then the manager.
    void Frame(int key)
    {
        if (m_Held)
            m_Keys.Push(m_Held, false);
        if (key)
            m_Keys.Push(key, true);
        m_Held = key;
        m_Keys.Deliver();
        m_Layers.Update();
    }
    // Frames without a key until the movie is over; a movie that never ends fails here.
    void PlayOut()
    {
        for (int frame = 0; frame < 400 && !m_Layers.IsIdle(); ++frame)
            Frame(0);
        EXPECT_TRUE(m_Layers.IsIdle()) << "the movie did not end";
    }

    CWindowKeys m_Keys;
    int m_Held = 0;
};

TEST_F(MovieSkip, CancelEndsOnlyASkippableMovie)
{
    const struct {
        bool skippable;
        int key;
        bool ends;
    } cases[] = {
        {true, kKeySpace, true},    // cancel
        {true, kKeyReturn, false},  // decide
        {false, kKeySpace, false},
    };
    for (const auto& c : cases) {
        m_Layers.PlayMovie(m_Folder.Engine("clip.mpg"), 1, c.skippable);
        EXPECT_TRUE(m_Keys.Input().IsCursorAutoHide());
        Frame(0);
        Frame(0);
        Frame(c.key);
        EXPECT_EQ(c.ends, m_Layers.IsIdle()) << c.skippable << " " << c.key;
        Frame(0);
        PlayOut();
        EXPECT_FALSE(m_Keys.Input().IsCursorAutoHide());
    }
}

TEST_F(MovieSkip, CancelSkipsAMovieAlsoWhileThePlayerWaitsForItsFile)
{
    // Two seconds of noise, more than the open reads. One read of the file, in the open or in
    // a frame of the play, does not return until its thread is asked to stop (or ten seconds,
    // one where no skip is awaited, have passed); meanwhile the test's end check pumps the window as the game's end watch does,
    // and the cancel key goes down.
    ASSERT_TRUE(WriteNoiseClip(m_Folder.Host("long.mpg"), 160, 120, 50, 8000000));
    const struct {
        bool skippable;
        bool inOpen;
        bool skipped;
    } cases[] = {
        {true, true, true},
        {true, false, true},
        {false, true, false},  // the read returns after its while, and the movie plays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.skippable ? "skippable" : "not skippable") + (c.inOpen ? ", open" : ", frame"));
        std::atomic<bool> armed{c.inOpen};
        std::atomic<int> armedReads{0};
        std::atomic<bool> hanging{false};
        std::atomic<bool> released{false};
        SetMediaReadHook([&](std::size_t) {
            if (!armed || ++armedReads != (c.inOpen ? 2 : 1))
                return true;
            hanging = true;
            const auto start = std::chrono::steady_clock::now();
            const auto hold = std::chrono::seconds(c.skipped ? 10 : 1);
            while (!IsThreadEndAsked() && std::chrono::steady_clock::now() - start < hold)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            released = IsThreadEndAsked();
            return true;
        });
        bool pushed = false;
        std::function<bool()> previous = SetThreadEndCheck([&] {
            if (hanging && !pushed) {
                m_Keys.Push(kKeySpace, true);
                pushed = true;
            }
            m_Keys.DeliverToKeyboard();
            return false;
        });
        const auto start = std::chrono::steady_clock::now();
        m_Layers.PlayMovie(m_Folder.Engine("long.mpg"), 1, c.skippable);
        if (!c.inOpen) {
            armed = true;
            for (int frame = 0; frame < 50 && !hanging; ++frame)
                m_Layers.Update();
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        SetThreadEndCheck(std::move(previous));
        SetMediaReadHook({});
        EXPECT_TRUE(hanging.load());
        EXPECT_EQ(c.skipped, released.load()) << "the hanging read was told to stop";
        if (c.skipped) {
            EXPECT_LT(waited, std::chrono::seconds(5)) << "the skip waited for the read";
        }
        EXPECT_EQ(std::string::npos, g_ErrorLog.GetLastMessage().find("long.mpg")) << "a skip is no failure";
        m_Keys.Push(kKeySpace, false);
        Frame(0);
        EXPECT_EQ(c.skipped, m_Layers.IsIdle());
        PlayOut();

        // The skip was that movie's: the next open that fails still says so.
        g_ErrorLog.Write("");
        m_Layers.PlayMovie(m_Folder.Engine("missing.mpg"), 1, c.skippable);
        const std::string failure = g_ErrorLog.GetLastMessage();
        EXPECT_EQ(0u, failure.find("QMovieDS::Open メディアファイルが開けない")) << failure;
        EXPECT_NE(std::string::npos, failure.find("missing.mpg")) << failure;
        PlayOut();
    }
}

} // namespace
