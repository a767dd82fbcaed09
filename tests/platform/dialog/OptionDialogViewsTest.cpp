// The option dialogs drawn over a game window of SDL's dummy driver, with models of the test's
// own: what they show (read back from the frame's draw lists), how they end, the refreshes of
// the volume dialog and the owner's work between frames.
#include "platform/dialog/ModalFrameCheck.h"
#include "platform/dialog/ModalImGui.h"
#include "platform/dialog/OptionDialogViews.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class FakeVolume : public IVolumeView {
public:
    void Refresh() override { ++refreshes; }
    int GetPosition(int line) const override { return line * 10; }
    bool GetMute(int line) const override { return line == 2; }
    void MoveTrackbar(int, int) override {}
    void ClickMute(int, bool) override {}
    int refreshes = 0;
};

class FakeSpeed : public ITextSpeedView {
public:
    int GetPosition() const override { return position; }
    void MoveTrackbar(int p) override { position = p; }
    int position = 4;
};

class FakeFonts : public IFontView {
public:
    const std::vector<std::string>& GetEntries() const override { return entries; }
    int GetSelection() const override { return selection; }
    void Select(int index) override { selection = index; }
    const CPreviewPicture& GetPreview() override
    {
        ++previews;
        return preview;
    }
    int previews = 0;
    std::vector<std::string> entries = {Cp932("デフォルト"), Cp932("IPAゴシック"), "IPAMincho"};
    int selection = -1;
    CPreviewPicture preview{std::vector<std::uint32_t>(20 * 10, 0xFFFFFFFF), 20, 10, 1};
};

class OptionDialogViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        CPlatformWindowDesc desc;
        desc.clientWidth = 480;
        desc.clientHeight = 320;
        desc.visible = true;
        m_Window = CreatePlatformWindow(desc);
        ASSERT_NE(m_Window, nullptr);
        m_Id = SDL_GetWindowID(GetSdlWindow(m_Window.get()));
        m_Host.parent = m_Window.get();
        m_Host.betweenFrames = [this] { ++m_Turns; };
    }

    void TearDown() override
    {
        SetModalFrameHook({});
        RunOnPrimaryThread([&] { m_Window.reset(); });
    }

    // Once the dialog has settled (frame 3) its text is read and the key pressed and released;
    // drawn text reads back without blanks, each child window (the lists) after its parent.
    void PressWhenSettled(SDL_Scancode code)
    {
        m_Frames = 0;
        SetModalFrameHook([this, code] {
            if (++m_Frames != 3)
                return;
            m_Drawn = DrawnText();
            for (bool down : {true, false}) {
                SDL_Event event{};
                event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.windowID = m_Id;
                event.key.keysym.scancode = code;
                SDL_PushEvent(&event);
            }
        });
    }

    // A quick click (press and release before the next frame) on the first glyph of ch, once
    // the dialog has settled; each later frame calls seen() until Esc, which ends the dialog
    // five turns of its loop after done() first held (or after 50 turns, should it never hold).
    void ClickWhenSettled(char32_t ch, const std::function<void()>& seen, const std::function<bool()>& done)
    {
        m_Frames = 0;
        SetModalFrameHook([this, ch, seen] {
            if (++m_Frames < 3) {
                return;
            } else if (m_Frames > 3) {
                if (!m_Escaped)
                    seen();
                return;
            }
            ImVec2 at;
            ASSERT_TRUE(FindGlyph(static_cast<unsigned>(ch), at)) << DrawnText();
            const int x = static_cast<int>(at.x) + 3, y = static_cast<int>(at.y) + 3;
            SDL_Window* sdl = GetSdlWindow(m_Window.get());
            PushMouseMove(sdl, x, y);
            PushMouseButton(sdl, true, x, y);
            PushMouseButton(sdl, false, x, y);
        });
        int turns = 0, doneTurns = 0;
        m_Escaped = false;
        m_Host.betweenFrames = [this, done, turns, doneTurns]() mutable {
            ++turns;
            doneTurns += done() ? 1 : 0;
            if (!m_Escaped && (doneTurns == 5 || turns == 50)) {
                m_Escaped = true;
                SDL_Event escape{};
                escape.type = SDL_KEYDOWN;
                escape.key.windowID = m_Id;
                escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
                SDL_PushEvent(&escape);
            }
        };
    }

    std::unique_ptr<IPlatformWindow> m_Window;
    Uint32 m_Id = 0;
    bool m_Escaped = false;
    COptionDialogHost m_Host;
    int m_Turns = 0;
    int m_Frames = 0;
    std::string m_Drawn;
};

TEST_F(OptionDialogViewsTest, TheDummyDriverShowsNoDialogToAnyone)
{
    EXPECT_FALSE(CanShowOptionDialogs());
}

TEST_F(OptionDialogViewsTest, TheVersionTextIsShownLineByLineUntilOk)
{
    PressWhenSettled(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(ShowVersionView(m_Host, Cp932("Quillon Studio\r\nテスト版\r\n")));
    EXPECT_EQ(m_Drawn, "バージョン情報OKQuillonStudioテスト版");
    EXPECT_GT(m_Turns, 0);
}

TEST_F(OptionDialogViewsTest, TheVolumeDialogRefreshesUntilItsCloseBoxOrEsc)
{
    FakeVolume volume;
    m_Frames = 0;
    SetModalFrameHook([&] {
        ++m_Frames;
        if (m_Frames == 3)
            m_Drawn = DrawnText();
        // Frames keep coming without input: the 50 ms refresh.
        if (m_Frames == 6) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.windowID = m_Id;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&event);
        }
    });
    EXPECT_TRUE(ShowVolumeView(m_Host, volume));
    EXPECT_GE(m_Frames, 6);
    EXPECT_GE(volume.refreshes, 6);
    EXPECT_EQ(m_Drawn, "ﾎﾞﾘｭｰﾑMainCDMIDIWaveMaxMinMute");
}

TEST_F(OptionDialogViewsTest, TheTextSpeedEndsWithOkOrCancel)
{
    FakeSpeed speed;
    PressWhenSettled(SDL_SCANCODE_RETURN);
    EXPECT_EQ(ShowTextSpeedView(m_Host, speed), QDialogEnd::Ok);
    EXPECT_EQ(m_Drawn, "文字の表示速度MaxMinOKｷｬﾝｾﾙ");
    PressWhenSettled(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(ShowTextSpeedView(m_Host, speed), QDialogEnd::Cancel);
}

TEST_F(OptionDialogViewsTest, TheFontListShowsJapaneseNamesAndThePreview)
{
    FakeFonts fonts;
    PressWhenSettled(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(ShowFontView(m_Host, fonts), QDialogEnd::Cancel);
    EXPECT_EQ(m_Drawn, "フォント設定フォントの種類ｷｬﾝｾﾙOKデフォルトIPAゴシックIPAMincho");
    EXPECT_EQ(fonts.selection, -1);
}

TEST_F(OptionDialogViewsTest, AClickedEntryIsSelectedAndShown)
{
    // The list takes the click at its release; a frame after it draws the new preview.
    FakeFonts fonts;
    int previewsAfter = 0;
    ClickWhenSettled(U'M', [&] { previewsAfter += fonts.selection == 2 ? 1 : 0; },
                     [&] { return fonts.selection == 2; });
    EXPECT_EQ(ShowFontView(m_Host, fonts), QDialogEnd::Cancel);
    EXPECT_EQ(fonts.selection, 2);
    EXPECT_GE(previewsAfter, 1);
}

TEST_F(OptionDialogViewsTest, TheDropDownListOpensOnAClick)
{
    FakeFonts drives;
    drives.entries = {Cp932("デフォルト"), Cp932("D ドライブ")};
    drives.selection = 0;
    bool listed = false;
    ClickWhenSettled(U'デ', [&] { listed = listed || DrawnText().find("Dドライブ") != std::string::npos; },
                     [&] { return listed; });
    EXPECT_EQ(ShowCdDriveView(m_Host, drives), QDialogEnd::Cancel);
    EXPECT_TRUE(listed);
}

TEST_F(OptionDialogViewsTest, TheCdDriveListShowsTheSelectedEntry)
{
    FakeFonts drives; // any list will do
    drives.entries = {Cp932("デフォルト"), Cp932("E ドライブ")};
    drives.selection = 1;
    PressWhenSettled(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(ShowCdDriveView(m_Host, drives), QDialogEnd::Cancel);
    EXPECT_EQ(m_Drawn, "CDの再生ドライブEドライブOKｷｬﾝｾﾙ");
}

} // namespace
