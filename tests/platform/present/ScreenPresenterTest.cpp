// Presenting a 32-bit buffer in a window of SDL's dummy driver and reading the frame back.
#include "platform/imgui/ImGuiWindowContext.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kScreenWidth = 8;
constexpr int kScreenHeight = 4;
constexpr int kScreenBand = 3;

std::unique_ptr<IPlatformWindow> MakeWindow()
{
    CPlatformWindowDesc desc;
    desc.clientWidth = kScreenWidth;
    desc.clientHeight = kScreenHeight;
    desc.topBand = kScreenBand;
    desc.visible = true;
    return CreatePlatformWindow(desc);
}

std::vector<std::uint32_t> Buffer(std::uint32_t seed)
{
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        pixels.push_back(0xA5000000u ^ (seed * static_cast<std::uint32_t>(i + 1)));  // alpha must not matter
    return pixels;
}

// The picture part of the frame (below the band), 0x00RRGGBB.
std::vector<std::uint32_t> Picture(IScreenPresenter& presenter)
{
    std::vector<std::uint32_t> frame;
    int width = 0, height = 0;
    EXPECT_TRUE(presenter.ReadFrame(frame, width, height));
    EXPECT_EQ(width, kScreenWidth);
    EXPECT_EQ(height, kScreenHeight + kScreenBand);
    if (frame.size() < static_cast<std::size_t>(width * height))
        return {};
    return std::vector<std::uint32_t>(frame.begin() + kScreenBand * width, frame.end());
}

std::vector<std::uint32_t> Rgb(std::vector<std::uint32_t> pixels)
{
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// Counts what the presenter asks of its overlay; Prepare reports the change it is told to.
struct CountingOverlay final : IPresentOverlay {
    bool Prepare(bool) override
    {
        ++prepared;
        return changes;
    }
    void Draw() override { ++drawn; }
    bool changes = false;
    int prepared = 0;
    int drawn = 0;
};

// A window with a presenter in window mode at the test size.
class ScreenPresenterInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWindowSystem());
        window = MakeWindow();
        ASSERT_NE(window, nullptr);
        presenter = CreateScreenPresenter(window.get());
        ASSERT_NE(presenter, nullptr);
        ASSERT_TRUE(presenter->SetMode(kScreenWidth, kScreenHeight, false));
    }
    void TearDown() override
    {
        presenter.reset();
        RunOnPrimaryThread([&] { window.reset(); });
    }

    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IScreenPresenter> presenter;
};

TEST_F(ScreenPresenterInWindow, UploadsTheDirtyAreaAndShowsTheWholeFrameBelowTheBand)
{
    std::vector<std::uint32_t> shown = Buffer(0x01020304);
    ASSERT_TRUE(presenter->Present(shown.data(), kScreenWidth * 4, {0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(Picture(*presenter), Rgb(shown));

    // Only the area (2, 1)-(5, 3) is taken from the next buffer; an area reaching outside
    // is cut to the mode.
    const std::vector<std::uint32_t> next = Buffer(0x0F0E0D0C);
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 5; ++x)
            shown[static_cast<std::size_t>(y * kScreenWidth + x)] = next[static_cast<std::size_t>(y * kScreenWidth + x)];
    ASSERT_TRUE(presenter->Present(next.data(), kScreenWidth * 4, {2, 1, 5, 3}));
    EXPECT_EQ(Picture(*presenter), Rgb(shown));
}

TEST_F(ScreenPresenterInWindow, ShowsAFrameOnlyWhenThePictureOrTheOverlayChangedOrAShowIsOwed)
{
    EXPECT_TRUE(presenter->Refresh()) << "a new mode owes a show";
    EXPECT_FALSE(presenter->Refresh());

    std::vector<std::uint32_t> pixels = Buffer(3);
    EXPECT_TRUE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_FALSE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 0, kScreenWidth, kScreenHeight})) << "same pixels";
    EXPECT_FALSE(presenter->Present(pixels.data(), kScreenWidth * 4, {-50, -50, 0, 0})) << "empty area";
    // A change outside the area handed over is not seen; inside it, the last row is.
    pixels[0] ^= 0xFF;
    EXPECT_FALSE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 1, kScreenWidth, kScreenHeight}));
    pixels[(kScreenHeight - 1) * kScreenWidth + kScreenWidth - 1] ^= 0xFF00;
    EXPECT_TRUE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 1, kScreenWidth, kScreenHeight}));
    std::vector<std::uint32_t> expected = pixels;
    expected[0] ^= 0xFF;
    EXPECT_EQ(Picture(*presenter), Rgb(expected));
    // The alpha byte is part of the comparison but never of the picture.
    pixels[5] ^= 0xFF000000u;
    EXPECT_TRUE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(Picture(*presenter), Rgb(pixels));

    presenter->Invalidate();  // an expose
    EXPECT_TRUE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 0, 0, 0}));
    EXPECT_FALSE(presenter->Refresh());

    // The overlay is prepared once per Refresh and drawn on every show.
    CountingOverlay overlay;
    presenter->SetOverlay(&overlay);
    EXPECT_TRUE(presenter->Refresh()) << "a new overlay owes a show";
    EXPECT_EQ(overlay.prepared, 1);
    EXPECT_EQ(overlay.drawn, 1);
    EXPECT_FALSE(presenter->Refresh());
    EXPECT_EQ(overlay.prepared, 2);
    overlay.changes = true;
    EXPECT_TRUE(presenter->Refresh());
    EXPECT_EQ(overlay.drawn, 2);
    pixels[7] ^= 0x10;
    EXPECT_TRUE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(overlay.prepared, 3) << "a present draws the overlay last prepared";
    EXPECT_EQ(overlay.drawn, 3);
    presenter->SetOverlay(nullptr);
}

TEST(ScreenPresenter, FullScreenPresentsAndAnImGuiRendererIsShared)
{
    ASSERT_TRUE(InitWindowSystem());
    auto window = MakeWindow();
    ASSERT_NE(window, nullptr);
    auto imgui = std::make_unique<CImGuiWindowContext>(window.get());
    ASSERT_TRUE(imgui->IsReady());
    auto presenter = CreateScreenPresenter(window.get());
    ASSERT_NE(presenter, nullptr);  // no second renderer needed
    const std::vector<std::uint32_t> pixels = Buffer(7);
    window->SetFullScreen(true);
    ASSERT_TRUE(presenter->SetMode(kScreenWidth, kScreenHeight, true));
    EXPECT_TRUE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 0, kScreenWidth, kScreenHeight}));
    window->SetFullScreen(false);
    window->SetClientSize(kScreenWidth, kScreenHeight);  // the window's owner restores its size
    ASSERT_TRUE(presenter->SetMode(kScreenWidth, kScreenHeight, false));
    EXPECT_TRUE(presenter->Present(pixels.data(), kScreenWidth * 4, {0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(Picture(*presenter), Rgb(pixels));
    EXPECT_FALSE(presenter->SetMode(0, kScreenHeight, false));
    presenter.reset();
    imgui.reset();
    RunOnPrimaryThread([&] { window.reset(); });
}

} // namespace
