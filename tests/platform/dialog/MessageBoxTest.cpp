// Message boxes drawn as modal ImGui windows in windows of SDL's dummy driver: the text read
// back from the frame's draw list, the picture kept under the box, the keys, the mouse and the
// answers, the input the game does not get meanwhile, the stderr fall-back, and what SDL's own
// box is handed.
#include "platform/dialog/ModalFrameCheck.h"
#include "platform/dialog/ImGuiMessageBox.h"
#include "platform/dialog/ModalImGui.h"
#include "platform/dialog/SdlMessageBox.h"
#include "platform/fs/HostPath.h"
#include "platform/menu/MenuBand.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/text/HostNameText.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <SDL.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kBand = 20;
constexpr std::uint32_t kPicture = 0x336699;

// A game window: picture below a menu band, presented once.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        CPlatformWindowDesc desc;
        desc.clientWidth = kWidth;
        desc.clientHeight = kHeight;
        desc.topBand = kBand;
        desc.visible = true;
        m_Window = CreatePlatformWindow(desc);
        ASSERT_NE(m_Window, nullptr);
        m_Id = SDL_GetWindowID(GetSdlWindow(m_Window.get()));
        m_Presenter = CreateScreenPresenter(m_Window.get());
        ASSERT_NE(m_Presenter, nullptr);
        ASSERT_TRUE(m_Presenter->SetMode(kWidth, kHeight, false));
        const std::vector<std::uint32_t> picture(kWidth * kHeight, kPicture);
        ASSERT_TRUE(m_Presenter->Present(picture.data(), kWidth * 4, {0, 0, kWidth, kHeight}));
        Drain();
    }

    void TearDown() override
    {
        SetModalFrameHook({});
        m_Presenter.reset();
        RunOnPrimaryThread([&] { m_Window.reset(); });
    }

    std::vector<QWindowMessage> Drain()
    {
        std::vector<QWindowMessage> got;
        QWindowMessage message;
        while (PeekWindowMessage(message))
            if (message.window == m_Window.get())
                got.push_back(message);
        return got;
    }

    SDL_Event Key(SDL_Scancode code, bool down) const
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = m_Id;
        event.key.keysym.scancode = code;
        return event;
    }

    // Shows the box; once it has settled, each frame pushes the next event of the list.
    int Show(const CMessageBoxRequest& request, std::vector<SDL_Event> events,
             const std::function<void()>& onSettled = {})
    {
        std::size_t next = 0;
        int frames = 0;
        SetModalFrameHook([&] {
            if (++frames == 3 && onSettled)
                onSettled();
            if (frames >= 3 && next < events.size())
                SDL_PushEvent(&events[next++]);
        });
        int answer = -1;
        EXPECT_TRUE(ShowImGuiMessageBox(request, answer));
        SetModalFrameHook({});
        EXPECT_EQ(next, events.size()) << "the box ended before every event was given";
        return answer;
    }

    // A box over the game window with a one-letter caption and text.
    CMessageBoxRequest Question(QMessageBoxButtons buttons, int defaultAnswer) const
    {
        CMessageBoxRequest request;
        request.parent = m_Window.get();
        request.caption = 'Q';
        request.text = "?";
        request.buttons = buttons;
        request.defaultAnswer = defaultAnswer;
        return request;
    }

    std::vector<SDL_Event> Press(std::initializer_list<SDL_Scancode> codes) const
    {
        std::vector<SDL_Event> events;
        for (SDL_Scancode code : codes) {
            events.push_back(Key(code, true));
            events.push_back(Key(code, false));
        }
        return events;
    }

    std::unique_ptr<IPlatformWindow> m_Window;
    std::unique_ptr<IScreenPresenter> m_Presenter;
    Uint32 m_Id = 0;
};

TEST_F(MessageBoxTest, TheQuitBoxReadsBackInJapaneseOverThePicture)
{
    CMessageBoxRequest request;
    request.parent = m_Window.get();
    request.caption = Cp932("終了確認");
    request.text = Cp932("ゲームを終了しますか？");
    request.buttons = QMessageBoxButtons::YesNo;
    request.defaultAnswer = kAnswerNo;
    request.kind = QMessageBoxKind::Question;
    std::string drawn;
    std::vector<std::uint32_t> frame;
    int width = 0, height = 0;
    const int answer = Show(request, Press({SDL_SCANCODE_RETURN}), [&] {
        drawn = DrawnText();
        m_Presenter->ReadFrame(frame, width, height);
    });
    EXPECT_EQ(answer, kAnswerNo) << "Enter presses the default button";
    EXPECT_EQ(drawn, "終了確認?ゲームを終了しますか？はい(Y)いいえ(N)");
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight + kBand);
    // The picture stays under the box; the box covers the middle.
    EXPECT_EQ(frame[static_cast<std::size_t>((kBand + 5) * width + 5)], kPicture);
    EXPECT_EQ(frame[static_cast<std::size_t>((height - 5) * width + width - 5)], kPicture);
    EXPECT_NE(frame[static_cast<std::size_t>((kBand + kHeight / 2) * width + width / 2)], kPicture);
}

TEST_F(MessageBoxTest, EveryCharacterOfTheTextHasItsGlyph)
{
    // Lines break at CR LF and LF; symbols and rare kanji of code page 932 are drawn too.
    CMessageBoxRequest request;
    request.parent = m_Window.get();
    request.caption = Cp932("警告");
    request.text = Cp932("①→☆\r\n髙﨑\nＡｂ１");
    request.kind = QMessageBoxKind::Warning;
    int turns = 0; // the owner's work goes on meanwhile
    request.betweenFrames = [&turns] { ++turns; };
    std::string drawn;
    EXPECT_EQ(Show(request, Press({SDL_SCANCODE_SPACE}), [&] { drawn = DrawnText(); }), kAnswerOk);
    EXPECT_EQ(drawn, "警告!①→☆髙﨑Ａｂ１OK");
    EXPECT_GT(turns, 0);
}

TEST_F(MessageBoxTest, KeysChooseTheAnswers)
{
    struct Case {
        QMessageBoxButtons buttons;
        int defaultAnswer;
        std::vector<SDL_Scancode> keys;
        int answer;
    };
    const Case cases[] = {
        {QMessageBoxButtons::YesNo, kAnswerNo, {SDL_SCANCODE_RETURN}, kAnswerNo},
        {QMessageBoxButtons::YesNo, kAnswerYes, {SDL_SCANCODE_KP_ENTER}, kAnswerYes},
        {QMessageBoxButtons::YesNo, kAnswerNo, {SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN}, kAnswerYes},
        {QMessageBoxButtons::YesNo, kAnswerNo, {SDL_SCANCODE_LEFT, SDL_SCANCODE_SPACE}, kAnswerYes},
        {QMessageBoxButtons::YesNo, kAnswerYes, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN}, kAnswerYes},
        {QMessageBoxButtons::YesNo, kAnswerYes, {SDL_SCANCODE_ESCAPE}, kAnswerNo},
        {QMessageBoxButtons::YesNo, kAnswerNo, {SDL_SCANCODE_Y}, kAnswerYes},
        {QMessageBoxButtons::YesNo, kAnswerYes, {SDL_SCANCODE_N}, kAnswerNo},
        {QMessageBoxButtons::Ok, kAnswerOk, {SDL_SCANCODE_ESCAPE}, kAnswerOk},
        {QMessageBoxButtons::OkCancel, kAnswerOk, {SDL_SCANCODE_ESCAPE}, kAnswerCancel},
        {QMessageBoxButtons::OkCancel, kAnswerOk, {SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN}, kAnswerCancel},
    };
    for (const Case& c : cases) {
        const CMessageBoxRequest request = Question(c.buttons, c.defaultAnswer);
        std::vector<SDL_Event> events;
        for (SDL_Scancode code : c.keys) {
            events.push_back(Key(code, true));
            events.push_back(Key(code, false));
        }
        EXPECT_EQ(Show(request, events), c.answer) << "case " << (&c - cases);
        // The game saw the releases, never the presses.
        for (const QWindowMessage& message : Drain())
            EXPECT_NE(message.message, kMessageKeyDown) << "case " << (&c - cases);
    }
}

TEST_F(MessageBoxTest, AKeyPressedAndReleasedWithinOneFrameCounts)
{
    // A quick tap (or xdotool's key) gives both events before the box draws its next frame.
    struct Case {
        int defaultAnswer;
        std::vector<SDL_Scancode> keys; // each pressed and released between two frames
        SDL_Keymod mod;
        int answer;
    };
    const Case cases[] = {
        {kAnswerYes, {SDL_SCANCODE_ESCAPE}, KMOD_NONE, kAnswerNo},
        {kAnswerNo, {SDL_SCANCODE_Y}, KMOD_NONE, kAnswerYes},
        {kAnswerNo, {SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN}, KMOD_NONE, kAnswerYes},
        {kAnswerYes, {SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN}, KMOD_LSHIFT, kAnswerNo},
    };
    for (const Case& c : cases) {
        const CMessageBoxRequest request = Question(QMessageBoxButtons::YesNo, c.defaultAnswer);
        std::size_t next = 0;
        int frames = 0;
        int idle = 0;
        SetModalFrameHook([&] {
            if (++frames < 3)
                return;
            if (next >= c.keys.size()) {
                // A box that missed the keys would wait for ever: pointer moves keep frames
                // coming, then a quit request closes it.
                SDL_Event event{};
                event.type = ++idle < 5 ? SDL_MOUSEMOTION : SDL_QUIT;
                event.motion.windowID = m_Id;
                SDL_PushEvent(&event);
                return;
            }
            for (const bool down : {true, false}) {
                SDL_Event event = Key(c.keys[next], down);
                event.key.keysym.mod = static_cast<Uint16>(c.mod);
                SDL_PushEvent(&event);
            }
            ++next;
        });
        int answer = -1;
        EXPECT_TRUE(ShowImGuiMessageBox(request, answer));
        SetModalFrameHook({});
        EXPECT_EQ(answer, c.answer) << "case " << (&c - cases);
        Drain();
    }
}

TEST_F(MessageBoxTest, AClickChoosesAButtonOverTheBandAndThePicture)
{
    // A band with one command on the bar, drawn over the picture: it stays in sight under the box.
    auto band = CreateMenuBand(m_Window.get());
    ASSERT_NE(band, nullptr);
    band->SetMenus({QMenuBandMenu{"Go", 50005, true, {}}});
    m_Presenter->SetOverlay(band.get());

    const CMessageBoxRequest request = Question(QMessageBoxButtons::YesNo, kAnswerNo);
    SDL_Window* sdl = GetSdlWindow(m_Window.get());
    // On the band's command, then on "はい(Y)" (where the frame drew its first glyph).
    std::vector<std::pair<int, int>> at = {{8, 8}};
    std::size_t next = 0;
    int frames = 0;
    int litBandPixels = 0;
    SetModalFrameHook([&] {
        ++frames;
        if (frames == 3) {
            ImVec2 yes;
            EXPECT_TRUE(FindGlyph(U'は', yes)) << DrawnText();
            at.emplace_back(static_cast<int>(yes.x) + 4, static_cast<int>(yes.y) + 4);
            std::vector<std::uint32_t> frame;
            int width = 0, height = 0;
            ASSERT_TRUE(m_Presenter->ReadFrame(frame, width, height));
            for (int i = 0; i < width * kBand; ++i)
                litBandPixels += frame[static_cast<std::size_t>(i)] != 0;
        }
        // Each click: a move there, the press, the release, one per frame.
        if (frames >= 3 && next < at.size() * 3) {
            const auto [x, y] = at[next / 3];
            if (next % 3 == 0)
                PushMouseMove(sdl, x, y);
            else
                PushMouseButton(sdl, next % 3 == 1, x, y);
            ++next;
        }
    });
    int answer = -1;
    ASSERT_TRUE(ShowImGuiMessageBox(request, answer));
    SetModalFrameHook({});
    EXPECT_EQ(answer, kAnswerYes);
    EXPECT_GT(litBandPixels, kWidth * kBand / 2) << "the band is drawn under the box";
    // The game saw no press; the band took no click.
    for (const QWindowMessage& message : Drain()) {
        EXPECT_NE(message.message, kMessageCommand);
        EXPECT_NE(message.message, kMessageLButtonDown);
    }
    m_Presenter->SetOverlay(nullptr);
    band.reset();
}

TEST_F(MessageBoxTest, WithoutAnOwnerTheBoxHasAWindowOfItsOwnSizedToIt)
{
    CMessageBoxRequest request;
    request.caption = Cp932("圧縮成功！");
    request.text = Cp932("フォルダの圧縮に成功しました.");
    ImVec2 view;
    int frames = 0;
    SetModalFrameHook([&] {
        ++frames;
        view = ImGui::GetMainViewport()->Size;
        if (frames == 6) {
            SDL_Event close{};
            close.type = SDL_QUIT;
            SDL_PushEvent(&close);
        }
    });
    int answer = -1;
    ASSERT_TRUE(ShowImGuiMessageBox(request, answer));
    SetModalFrameHook({});
    EXPECT_EQ(answer, kAnswerOk) << "a quit signal closes it";
    EXPECT_GE(frames, 6);
    EXPECT_LT(view.x, kWidth) << "a small window, not the game's";
    EXPECT_GT(view.x, 100.0f);
    EXPECT_GT(view.y, 40.0f);
    Drain();
}

TEST(MessageBoxFallbackTest, WithoutADisplayTheBoxIsALineOnStderrAndTheDefaultAnswer)
{
    // SDL's dummy driver shows nothing to anyone: no box is drawn.
    ASSERT_TRUE(InitWindowSystem());
    CMessageBoxRequest request;
    request.caption = Cp932("終了確認");
    request.text = Cp932("ゲームを終了しますか？");
    request.buttons = QMessageBoxButtons::YesNo;
    request.defaultAnswer = kAnswerNo;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowPlatformMessageBox(request), kAnswerNo);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "終了確認: ゲームを終了しますか？\n");

    // An error box reaches stderr even when a responder answers it.
    request.kind = QMessageBoxKind::Error;
    request.caption = Cp932("エラー");
    request.text = Cp932("ファイルがありません.");
    MessageBoxResponder previous = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowPlatformMessageBox(request), kAnswerYes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "エラー: ファイルがありません.\n");
    SetMessageBoxResponder(previous);
}

// What SDL's own box was handed, in place of the box.
struct CSdlBoxSeen {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};
CSdlBoxSeen g_SdlBoxSeen;

int SeeSdlBox(const SDL_MessageBoxData* data, int* button)
{
    g_SdlBoxSeen = {data->title, data->message, {}};
    for (int i = 0; i < data->numbuttons; ++i)
        g_SdlBoxSeen.buttons.emplace_back(data->buttons[i].text);
    *button = data->buttons[0].buttonid;
    return 0;
}

// SDL's own box takes UTF-8: host names in the caption and the text as the host spells them,
// whatever code page 932 cannot carry ("〜" U+301C, "é", "¥").
TEST(SdlMessageBoxTest, HostNamesAreHandedAsTheHostSpellsThem)
{
    ASSERT_TRUE(InitWindowSystem());
    CMessageBoxRequest request;
    request.caption = HostNameToEngineText("¥1");
    request.text = Cp932("フォルダ ") + HostNameToEngineText("開発〜café");
    request.buttons = QMessageBoxButtons::YesNo;
    SetSdlMessageBoxShowerForTest(SeeSdlBox);
    int answer = -1;
    const bool shown = ShowSdlMessageBox(request, answer);
    SetSdlMessageBoxShowerForTest(nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(answer, kAnswerYes);
    EXPECT_EQ(g_SdlBoxSeen.title, "¥1");
    EXPECT_EQ(g_SdlBoxSeen.message, "フォルダ 開発〜café");
    EXPECT_EQ(g_SdlBoxSeen.buttons, (std::vector<std::string>{"はい", "いいえ"}));
}

} // namespace
