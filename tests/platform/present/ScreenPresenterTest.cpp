// Presenting a 32-bit buffer in a window of SDL's dummy driver and reading the frame back.
#include "platform/imgui/ImGuiWindowContext.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 4;
constexpr int kBand = 3;

std::unique_ptr<IPlatformWindow> MakeWindow()
{
    CPlatformWindowDesc desc;
    desc.clientWidth = kWidth;
    desc.clientHeight = kHeight;
    desc.topBand = kBand;
    desc.visible = true;
    return CreatePlatformWindow(desc);
}

std::vector<std::uint32_t> Buffer(std::uint32_t seed)
{
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels.push_back(0xA5000000u ^ (seed * static_cast<std::uint32_t>(i + 1)));  // alpha must not matter
    return pixels;
}

// The picture part of the frame (below the band), 0x00RRGGBB.
std::vector<std::uint32_t> Picture(IScreenPresenter& presenter)
{
    std::vector<std::uint32_t> frame;
    int width = 0, height = 0;
    EXPECT_TRUE(presenter.ReadFrame(frame, width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight + kBand);
    if (frame.size() < static_cast<std::size_t>(width * height))
        return {};
    return std::vector<std::uint32_t>(frame.begin() + kBand * width, frame.end());
}

std::vector<std::uint32_t> Rgb(std::vector<std::uint32_t> pixels)
{
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

TEST(ScreenPresenter, UploadsTheDirtyAreaAndShowsTheWholeFrameBelowTheBand)
{
    ASSERT_TRUE(InitWindowSystem());
    auto window = MakeWindow();
    ASSERT_NE(window, nullptr);
    auto presenter = CreateScreenPresenter(window.get());
    ASSERT_NE(presenter, nullptr);
    ASSERT_TRUE(presenter->SetMode(kWidth, kHeight, false));

    std::vector<std::uint32_t> shown = Buffer(0x01020304);
    ASSERT_TRUE(presenter->Present(shown.data(), kWidth * 4, {0, 0, kWidth, kHeight}));
    EXPECT_EQ(Picture(*presenter), Rgb(shown));

    // Only the area (2, 1)-(5, 3) is taken from the next buffer; an area reaching outside
    // is cut to the mode.
    const std::vector<std::uint32_t> next = Buffer(0x0F0E0D0C);
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 5; ++x)
            shown[static_cast<std::size_t>(y * kWidth + x)] = next[static_cast<std::size_t>(y * kWidth + x)];
    ASSERT_TRUE(presenter->Present(next.data(), kWidth * 4, {2, 1, 5, 3}));
    EXPECT_EQ(Picture(*presenter), Rgb(shown));
    ASSERT_TRUE(presenter->Present(next.data(), kWidth * 4, {-50, -50, 0, 0}));
    EXPECT_EQ(Picture(*presenter), Rgb(shown));

    int overlays = 0;
    presenter->SetOverlay([&] { ++overlays; });
    presenter->Present(next.data(), kWidth * 4, {0, 0, 0, 0});
    EXPECT_EQ(overlays, 1);
    presenter.reset();
    RunOnPrimaryThread([&] { window.reset(); });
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
    ASSERT_TRUE(presenter->SetMode(kWidth, kHeight, true));
    EXPECT_TRUE(presenter->Present(pixels.data(), kWidth * 4, {0, 0, kWidth, kHeight}));
    window->SetFullScreen(false);
    window->SetClientSize(kWidth, kHeight);  // the window's owner restores its size
    ASSERT_TRUE(presenter->SetMode(kWidth, kHeight, false));
    EXPECT_TRUE(presenter->Present(pixels.data(), kWidth * 4, {0, 0, kWidth, kHeight}));
    EXPECT_EQ(Picture(*presenter), Rgb(pixels));
    EXPECT_FALSE(presenter->SetMode(0, kHeight, false));
    presenter.reset();
    imgui.reset();
    RunOnPrimaryThread([&] { window.reset(); });
}

} // namespace
