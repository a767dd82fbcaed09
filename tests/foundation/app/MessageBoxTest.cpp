/*
 * Checks the message-box helpers through a replaceable responder instead of real dialogs.
 * CResponderScope installs a test responder and restores the previous one, each test records the
 * requests it receives, and the application case checks the parent window and the cursor state
 * around the question.
 */
#include "foundation/app/AppObject.h"
#include "foundation/app/MessageBox.h"
#include "foundation/app/WinMain.h"
#include "platform/dialog/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Installs a responder for the test's lifetime.
class CResponderScope {
public:
    // SetMessageBoxResponder returns the responder it replaces, which is kept and put back on
    // destruction.
    explicit CResponderScope(MessageBoxResponder responder) : m_Previous(SetMessageBoxResponder(std::move(responder))) {}
    ~CResponderScope() { SetMessageBoxResponder(std::move(m_Previous)); }

private:
    MessageBoxResponder m_Previous;
};

// Because the responder returns each request's default, AskYesNo's third argument alone decides
// the answer.
TEST(MessageBoxTest, AnsweredByTheResponderWithTheDefaultHonoured)
{
    std::vector<CMessageBoxRequest> asked;
    // Presses Enter: the default button.
    CResponderScope responder([&](const CMessageBoxRequest& request) {
        asked.push_back(request);
        return request.defaultAnswer;
    });
    EXPECT_TRUE(AskYesNo("終了確認", "終了しますか?", true));
    EXPECT_FALSE(AskYesNo("終了確認", "終了しますか?", false));
    ShowMessageBox("題", "本文");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].buttons, QMessageBoxButtons::YesNo);
    EXPECT_EQ(asked[0].defaultAnswer, kAnswerYes);
    EXPECT_EQ(asked[1].defaultAnswer, kAnswerNo);
    EXPECT_EQ(asked[2].buttons, QMessageBoxButtons::Ok);
    EXPECT_EQ(asked[2].caption, "題");
    EXPECT_EQ(asked[2].text, "本文");
}

class CBoxApp : public CAppObject {
public:
    ~CBoxApp() override { StopApp(); }
    // The cursor is hidden before asking; the responder sees it shown during the question, and the
    // test expects it hidden again afterwards.
    void MainThread() override
    {
        GetWindow().SetCursorVisible(false);
        m_Answer = AskYesNo("q", "quit?", false);
        m_CursorAfter = GetWindow().IsCursorShown();
        Close();
    }
    bool m_Answer = true;
    bool m_CursorAfter = true;
};

TEST(MessageBoxTest, ShownOverTheWindowWithTheCursorVisible)
{
    WindowHandle parent = nullptr;
    bool cursorDuring = false;
    CBoxApp app;
    CResponderScope responder([&](const CMessageBoxRequest& request) {
        parent = request.parent;
        cursorDuring = app.GetWindow().IsCursorShown();
        return kAnswerYes;
    });
    app.Run();
    EXPECT_TRUE(app.m_Answer);
    // The box is given the main window as its parent.
    EXPECT_NE(parent, nullptr);
    EXPECT_TRUE(cursorDuring);
    EXPECT_FALSE(app.m_CursorAfter);
}

} // namespace
