// The ImGui menu band drawn above the picture in a window of SDL's dummy driver.
#include "platform/input/InputInjection.h"
#include "platform/menu/MenuBand.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

namespace {

constexpr int kMenuWidth = 160;
constexpr int kMenuHeight = 40;
constexpr int kMenuBand = 20;

// A shown window of kMenuWidth x kMenuHeight under a band of kMenuBand rows, with its menu band.
void OpenWindowWithBand(std::unique_ptr<IPlatformWindow>& window, std::unique_ptr<IMenuBand>& band)
{
    ASSERT_TRUE(InitWindowSystem());
    CPlatformWindowDesc desc;
    desc.clientWidth = kMenuWidth;
    desc.clientHeight = kMenuHeight;
    desc.topBand = kMenuBand;
    desc.visible = true;
    window = CreatePlatformWindow(desc);
    ASSERT_NE(window, nullptr);
    band = CreateMenuBand(window.get());
    ASSERT_NE(band, nullptr);
}

TEST(MenuBandTest, TheBandIsDrawnAboveThePictureAndOnlyThere)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    EXPECT_EQ(band->GetHeight(), kMenuBand);
    // "ﾌｧｲﾙ(&F)" with "終了(&Q)", and a title without items.
    band->SetMenus({QMenuBandMenu{"\xCC\xA7\xB2\xD9(&F)", 50000, true, {QMenuBandItem{"\x8F\x49\x97\xB9(&Q)", 50015}}},
                    QMenuBandMenu{"Go", 50005, true, {}}});
    band->EnableCommand(50005, false);
    band->CheckCommand(50015, true);
    {
        auto presenter = CreateScreenPresenter(window.get());
        ASSERT_NE(presenter, nullptr);
        ASSERT_TRUE(presenter->SetMode(kMenuWidth, kMenuHeight, false));
        presenter->SetOverlay(band.get());
        const std::vector<std::uint32_t> black(kMenuWidth * kMenuHeight, 0);
        // The game has hidden the mouse cursor: the band leaves it hidden.
        RunOnPrimaryThread([] { SDL_ShowCursor(SDL_DISABLE); });
        ASSERT_TRUE(presenter->Present(black.data(), kMenuWidth * 4, QPresentArea{0, 0, kMenuWidth, kMenuHeight}));
        for (int frame = 0; frame < 3; ++frame)
            presenter->Refresh();
        int cursor = -1;
        RunOnPrimaryThread([&] {
            cursor = SDL_ShowCursor(SDL_QUERY);
            SDL_ShowCursor(SDL_ENABLE);
        });
        EXPECT_EQ(cursor, SDL_DISABLE);
        // Nothing moves over the band: the next frames look the same and are not shown.
        EXPECT_FALSE(presenter->Refresh());
        EXPECT_FALSE(presenter->Refresh());
        // A bar command enabled again is drawn in another colour: one shown frame.
        band->EnableCommand(50005, true);
        EXPECT_TRUE(presenter->Refresh());
        EXPECT_FALSE(presenter->Refresh());
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(presenter->ReadFrame(pixels, width, height));
        ASSERT_EQ(height, kMenuHeight + kMenuBand);
        int lit = 0;
        for (int y = 0; y < kMenuBand; ++y)
            for (int x = 0; x < width; ++x)
                lit += pixels[static_cast<std::size_t>(y * width + x)] != 0;
        EXPECT_GT(lit, width * kMenuBand / 2) << "the band is a light bar";
        for (int y = kMenuBand; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * width + x)], 0u) << "picture row " << y;
        presenter->SetOverlay(nullptr);
    }
    band.reset();
}

// What the game is told of pointer input: the presses and moves in the window's messages.
struct CPointerMessages {
    std::vector<int> pressRows; // picture rows of left presses
    int moves = 0;
    int wheels = 0;
};

CPointerMessages DrainPointerMessages(WindowHandle window)
{
    CPointerMessages seen;
    QWindowMessage message;
    while (PeekWindowMessage(message)) {
        if (message.window != window)
            continue;
        if (message.message == kMessageLButtonDown)
            seen.pressRows.push_back(PointParamY(message.lParam));
        seen.moves += message.message == kMessageMouseMove;
        seen.wheels += message.message == kMessageMouseWheel;
    }
    return seen;
}

TEST(MenuBandTest, PointerInputOverTheBandIsNotTheGames)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    band->SetMenus({QMenuBandMenu{"File", 50000, true, {QMenuBandItem{"Quit", 50015}}}});
    DrainPointerMessages(window.get());

    // A click and a move on the band reach the menus only.
    PushMouseMotion(window.get(), 10, 5, false, false);
    PushMouseButton(window.get(), 10, 5, true, true);
    PushMouseButton(window.get(), 10, 5, true, false);
    PushMouseWheel(window.get(), 1);
    CPointerMessages onBand = DrainPointerMessages(window.get());
    EXPECT_TRUE(onBand.pressRows.empty());
    EXPECT_EQ(onBand.moves, 0);
    EXPECT_EQ(onBand.wheels, 0);

    // Below the band the game has them, in picture rows.
    PushMouseMotion(window.get(), 10, kMenuBand + 10, false, false);
    PushMouseButton(window.get(), 10, kMenuBand + 10, true, true);
    PushMouseButton(window.get(), 10, kMenuBand + 10, true, false);
    CPointerMessages onPicture = DrainPointerMessages(window.get());
    EXPECT_EQ(onPicture.pressRows, std::vector<int>{10});
    EXPECT_EQ(onPicture.moves, 1);
    band.reset();
}

} // namespace
