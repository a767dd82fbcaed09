// The ImGui menu band drawn above the picture in a window of SDL's dummy driver.
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/menu/MenuBand.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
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

// What the game is told through the window's messages: pointer presses (in picture rows),
// moves and wheel turns, keys, and the commands the menus posted.
struct CBandMessages {
    std::vector<int> pressRows;
    int moves = 0;
    int wheels = 0;
    std::vector<std::uintptr_t> presses; // engine key codes of key-down messages
    std::vector<std::uintptr_t> repeats; // those of them that the keyboard repeated
    std::vector<std::uintptr_t> releases;
    std::vector<std::uintptr_t> commands;
};

CBandMessages DrainBandMessages(WindowHandle window)
{
    CBandMessages seen;
    QWindowMessage message;
    while (PeekWindowMessage(message)) {
        if (message.window != window)
            continue;
        if (message.message == kMessageLButtonDown)
            seen.pressRows.push_back(PointParamY(message.lParam));
        seen.moves += message.message == kMessageMouseMove;
        seen.wheels += message.message == kMessageMouseWheel;
        if (message.message == kMessageKeyDown)
            seen.presses.push_back(message.wParam);
        if (message.message == kMessageKeyDown && message.lParam == 1)
            seen.repeats.push_back(message.wParam);
        if (message.message == kMessageKeyUp)
            seen.releases.push_back(message.wParam);
        if (message.message == kMessageCommand)
            seen.commands.push_back(message.wParam);
    }
    return seen;
}

TEST(MenuBandTest, PointerInputOverTheBandIsNotTheGames)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    band->SetMenus({QMenuBandMenu{"File", 50000, true, {QMenuBandItem{"Quit", 50015}}}});
    DrainBandMessages(window.get());

    // A click and a move on the band reach the menus only.
    PushMouseMotion(window.get(), 10, 5, false, false);
    PushMouseButton(window.get(), 10, 5, true, true);
    PushMouseButton(window.get(), 10, 5, true, false);
    PushMouseWheel(window.get(), 1);
    CBandMessages onBand = DrainBandMessages(window.get());
    EXPECT_TRUE(onBand.pressRows.empty());
    EXPECT_EQ(onBand.moves, 0);
    EXPECT_EQ(onBand.wheels, 0);

    // Below the band the game has them, in picture rows.
    PushMouseMotion(window.get(), 10, kMenuBand + 10, false, false);
    PushMouseButton(window.get(), 10, kMenuBand + 10, true, true);
    PushMouseButton(window.get(), 10, kMenuBand + 10, true, false);
    CBandMessages onPicture = DrainBandMessages(window.get());
    EXPECT_EQ(onPicture.pressRows, std::vector<int>{10});
    EXPECT_EQ(onPicture.moves, 1);
    band.reset();
}

void TapKey(WindowHandle window, int key)
{
    PushKeyEvent(window, key, true);
    PushKeyEvent(window, key, false);
}

void TapWithAlt(WindowHandle window, int key)
{
    PushKeyEvent(window, kKeyLMenu, true);
    TapKey(window, key);
    PushKeyEvent(window, kKeyLMenu, false);
}

// A key held down long enough for the keyboard to repeat it.
void PushKeyRepeat(WindowHandle window, SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(GetSdlWindow(window));
    event.key.state = SDL_PRESSED;
    event.key.repeat = 1;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

using KeyCodesSeen = std::vector<std::uintptr_t>;

TEST(MenuBandTest, AltWithATitlesLetterOpensItsMenuAndTheMenusKeysAreNotTheGames)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    // "ﾌｧｲﾙ(&F)" with "終了(&Q)"; "画面表示(&V)" with "ｳｨﾝﾄﾞｳ(&W)".
    band->SetMenus({QMenuBandMenu{"\xCC\xA7\xB2\xD9(&F)", 0, true, {QMenuBandItem{"\x8F\x49\x97\xB9(&Q)", 50015}}},
                    QMenuBandMenu{"\x89\xE6\x96\xCA\x95\x5C\x8E\xA6(&V)", 0, true,
                                  {QMenuBandItem{"\xB3\xA8\xDD\xC4\xDE\xB3(&W)", 50022}}}});
    WindowHandle handle = window.get();
    DrainBandMessages(handle);

    // No menu open: the keys are the game's, Alt with another letter too.
    TapKey(handle, kKeyF);
    TapWithAlt(handle, kKeyX);
    CBandMessages none = DrainBandMessages(handle);
    EXPECT_EQ(none.presses, (KeyCodesSeen{kKeyF, kKeyLMenu, kKeyX}));
    EXPECT_TRUE(none.commands.empty());

    // Alt+F opens the menu; Esc, and its repeats, close it and never reach the game as presses
    // (the game ends on Esc); their releases do.
    TapWithAlt(handle, kKeyF);
    PushKeyEvent(handle, kKeyEscape, true);
    PushKeyRepeat(handle, SDL_SCANCODE_ESCAPE);
    PushKeyEvent(handle, kKeyEscape, false);
    CBandMessages closed = DrainBandMessages(handle);
    EXPECT_EQ(closed.presses, KeyCodesSeen{kKeyLMenu});
    EXPECT_EQ(closed.releases, (KeyCodesSeen{kKeyF, kKeyLMenu, kKeyEscape}));
    EXPECT_TRUE(closed.commands.empty());

    // Closed, Esc is the game's again.
    TapKey(handle, kKeyEscape);
    EXPECT_EQ(DrainBandMessages(handle).presses, KeyCodesSeen{kKeyEscape});

    // Alt+F, then Q chooses "終了"; Alt+V, Down and Enter choose "ｳｨﾝﾄﾞｳ".
    TapWithAlt(handle, kKeyF);
    TapKey(handle, kKeyQ);
    TapWithAlt(handle, kKeyV);
    TapKey(handle, kKeyDown);
    TapKey(handle, kKeyReturn);
    CBandMessages chosen = DrainBandMessages(handle);
    EXPECT_EQ(chosen.commands, (KeyCodesSeen{50015, 50022}));
    EXPECT_EQ(chosen.presses, (KeyCodesSeen{kKeyLMenu, kKeyLMenu}));
    band.reset();
}

TEST(MenuBandTest, AKeyTheMenusTookRepeatsInTheGameAgainOnceReleased)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    band->SetMenus({QMenuBandMenu{"File(&F)", 0, true, {QMenuBandItem{"Quit(&Q)", 50015}}}});
    WindowHandle handle = window.get();
    const auto holdEscape = [&] {
        PushKeyEvent(handle, kKeyEscape, true);
        PushKeyRepeat(handle, SDL_SCANCODE_ESCAPE);
        PushKeyEvent(handle, kKeyEscape, false);
        return DrainBandMessages(handle);
    };
    const CBandMessages before = holdEscape();
    ASSERT_EQ(before.repeats, KeyCodesSeen{kKeyEscape});

    // Esc closes the menu Alt+F opened and is let go: the menus are done with it.
    TapWithAlt(handle, kKeyF);
    TapKey(handle, kKeyEscape);
    DrainBandMessages(handle);

    const CBandMessages after = holdEscape();
    EXPECT_EQ(after.presses, before.presses);
    EXPECT_EQ(after.repeats, before.repeats) << "the repeat of a new press of Esc did not reach the game";
    band.reset();
}

// Lit pixels of the shown frame within a rectangle of window pixels.
int LitPixels(IScreenPresenter& presenter, int left, int top, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    int frameWidth = 0, frameHeight = 0;
    if (!presenter.ReadFrame(pixels, frameWidth, frameHeight))
        return -1;
    int lit = 0;
    for (int y = top; y < std::min(top + height, frameHeight); ++y)
        for (int x = left; x < std::min(left + width, frameWidth); ++x)
            lit += pixels[static_cast<std::size_t>(y * frameWidth + x)] != 0;
    return lit;
}

// The menu band's frames after input: a menu opens in one and is placed in the next.
void RefreshAfterInput(IPlatformWindow* window, IScreenPresenter& presenter)
{
    DrainBandMessages(window);
    for (int frame = 0; frame < 4; ++frame)
        presenter.Refresh();
}

// The window's presenter showing a black picture of width x height (in full screen or not)
// under the band; null when it cannot.
std::unique_ptr<IScreenPresenter> PresentBlackUnderBand(WindowHandle window, IMenuBand& band, int width, int height,
                                                        bool fullScreen)
{
    auto presenter = CreateScreenPresenter(window);
    if (!presenter || !presenter->SetMode(width, height, fullScreen))
        return nullptr;
    presenter->SetOverlay(&band);
    const std::vector<std::uint32_t> black(static_cast<std::size_t>(width * height), 0);
    if (!presenter->Present(black.data(), width * 4, QPresentArea{0, 0, width, height}))
        return nullptr;
    return presenter;
}

TEST(MenuBandTest, AMenuTheKeysOpenIsDrawnAndInFullScreenTheBandWithIt)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    band->SetMenus({QMenuBandMenu{"File(&F)", 0, true, {QMenuBandItem{"Quit(&Q)", 50015}}}});
    WindowHandle handle = window.get();
    auto presenter = PresentBlackUnderBand(handle, *band, kMenuWidth, kMenuHeight, false);
    ASSERT_NE(presenter, nullptr);
    // The pointer away from the band, in the middle of the picture.
    RunOnPrimaryThread([&] { SDL_WarpMouseInWindow(GetSdlWindow(handle), kMenuWidth / 2, kMenuBand + 30); });
    RefreshAfterInput(handle, *presenter);
    // Where the open menu hangs below its title, over the picture.
    auto menuShown = [&] { return LitPixels(*presenter, 4, kMenuBand + 4, 30, 10) > 0; };
    ASSERT_FALSE(menuShown());

    TapWithAlt(handle, kKeyF);
    RefreshAfterInput(handle, *presenter);
    EXPECT_TRUE(menuShown()) << "Alt+F drew no menu";
    TapKey(handle, kKeyEscape);
    RefreshAfterInput(handle, *presenter);
    EXPECT_FALSE(menuShown()) << "Esc left the menu";

    // In full screen the band is there only while the pointer is in it, or a menu is open.
    window->SetFullScreen(true);
    ASSERT_TRUE(presenter->SetMode(kMenuWidth, kMenuHeight, true));
    const std::vector<std::uint32_t> black(kMenuWidth * kMenuHeight, 0);
    ASSERT_TRUE(presenter->Present(black.data(), kMenuWidth * 4, QPresentArea{0, 0, kMenuWidth, kMenuHeight}));
    RunOnPrimaryThread([&] { SDL_WarpMouseInWindow(GetSdlWindow(handle), kMenuWidth / 2, kMenuBand + 30); });
    RefreshAfterInput(handle, *presenter);
    auto bandShown = [&] { return LitPixels(*presenter, 0, 2, kMenuWidth, kMenuBand - 4) > kMenuWidth * 4; };
    ASSERT_FALSE(bandShown());
    TapWithAlt(handle, kKeyF);
    RefreshAfterInput(handle, *presenter);
    EXPECT_TRUE(bandShown()) << "Alt+F in full screen showed no band";
    EXPECT_TRUE(menuShown());
    TapKey(handle, kKeyEscape);
    RefreshAfterInput(handle, *presenter);
    EXPECT_FALSE(bandShown()) << "the band stayed after Esc";
    presenter->SetOverlay(nullptr);
    presenter.reset();
    band.reset();
}

TEST(MenuBandTest, AClickCountsWhereItWasThoughThePointerMovedOnBeforeTheFrame)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    band->SetMenus({QMenuBandMenu{"File", 0, true, {QMenuBandItem{"Quit", 50015}}}});
    WindowHandle handle = window.get();
    auto presenter = PresentBlackUnderBand(handle, *band, kMenuWidth, kMenuHeight, false);
    ASSERT_NE(presenter, nullptr);
    auto warp = [&](int x, int y) { RunOnPrimaryThread([&] { SDL_WarpMouseInWindow(GetSdlWindow(handle), x, y); }); };
    auto click = [&](int x, int y) {
        PushMouseButton(handle, x, y, true, true);
        PushMouseButton(handle, x, y, true, false);
    };

    warp(15, 5);
    RefreshAfterInput(handle, *presenter);
    click(15, 5);
    RefreshAfterInput(handle, *presenter);
    ASSERT_GT(LitPixels(*presenter, 4, kMenuBand + 4, 30, 10), 0) << "the click on the title opened no menu";
    warp(20, kMenuBand + 10);
    RefreshAfterInput(handle, *presenter);

    // A quick click on the item, and a busy machine handles it together with the move away
    // that followed: the item is still chosen.
    click(20, kMenuBand + 10);
    warp(kMenuWidth - 10, kMenuBand + kMenuHeight - 5);
    RefreshAfterInput(handle, *presenter);
    EXPECT_EQ(DrainBandMessages(handle).commands, std::vector<std::uintptr_t>{50015});
    presenter->SetOverlay(nullptr);
    presenter.reset();
    band.reset();
}

TEST(MenuBandTest, InFullScreenTheBandsRowsAreWindowRowsAndThePictureBelowThemIsTheGames)
{
    std::unique_ptr<IPlatformWindow> window;
    std::unique_ptr<IMenuBand> band;
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithBand(window, band));
    band->SetMenus({QMenuBandMenu{"File", 50000, true, {QMenuBandItem{"Quit", 50015}}}});
    WindowHandle handle = window.get();
    // A picture of the screen's shape at a quarter of its size: scaled 4 times in full screen.
    window->SetFullScreen(true);
    int screenWidth = 0, screenHeight = 0;
    RunOnPrimaryThread([&] { SDL_GetWindowSize(GetSdlWindow(handle), &screenWidth, &screenHeight); });
    auto presenter = PresentBlackUnderBand(handle, *band, screenWidth / 4, screenHeight / 4, true);
    ASSERT_NE(presenter, nullptr);
    DrainBandMessages(handle);

    const auto press = [&](int windowRow) {
        PushMouseMotion(handle, screenWidth / 2, windowRow, false, false);
        PushMouseButton(handle, screenWidth / 2, windowRow, true, true);
        PushMouseButton(handle, screenWidth / 2, windowRow, true, false);
        return DrainBandMessages(handle);
    };
    // Just below the band the picture is the game's, in picture rows; within it the menus'.
    // A move is measured in window rows, as a press is: in picture rows (6) it would seem within the band.
    const CBandMessages below = press(kMenuBand + 4);
    EXPECT_EQ(below.pressRows, std::vector<int>{(kMenuBand + 4) / 4});
    EXPECT_EQ(below.moves, 1);
    const CBandMessages within = press(kMenuBand - 4);
    EXPECT_TRUE(within.pressRows.empty());
    EXPECT_EQ(within.moves, 0);
    presenter->SetOverlay(nullptr);
    presenter.reset();
    band.reset();
}

} // namespace
