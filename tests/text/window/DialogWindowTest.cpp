// The dialog window: the whole message drawn at once, the choice items of a question, and a
// dialog that nothing can decide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowScene.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/debug/DebugWindow.h"
#include "foundation/log/ErrorLog.h"
#include "text/window/QQdgFile.h"

namespace {

class DialogWindowTest : public WindowScene {
protected:
    void Open(const std::string& file, const std::string& message)
    {
        m_Dialog.AttachCellControl(&m_Cells);
        ASSERT_EQ(m_Dialog.Load(file), 0);
        m_Base = m_Cells.GetHandleCount();
        m_Dialog.ShowText(message, false);
    }
    int Letters() const { return m_Cells.GetHandleCount() - m_Base; }

    QCellControl m_Cells;
    QQdgFile m_Dialog;
    int m_Base = 0;
};

TEST_F(DialogWindowTest, TheWholeQuestionIsDrawnAtOnceWithItsTwoItems)
{
    Open(":TWO.qdg", "保存しますか?はい?いいえ?");
    EXPECT_EQ(Letters(), 11);
    const QTextWindowState& state = m_Dialog.GetState();
    EXPECT_EQ(state.Phase, kPhaseChoice);
    ASSERT_EQ(state.ChoiceItems.size(), 2u);
    EXPECT_LT(state.ChoiceItems[0].y, state.ChoiceItems[1].y);
    EXPECT_TRUE(state.ChoiceItems[0].selectable && state.ChoiceItems[1].selectable);
}

TEST_F(DialogWindowTest, TheLastItemDoesNotGrowOverTheClosingQuestionMark)
{
    // The closing "?" stands on a line of its own: the item before it keeps one line.
    Open(":TWO.qdg", "保存しますか?はい?いいえ<BR>?");
    const QTextWindowState& state = m_Dialog.GetState();
    ASSERT_EQ(state.ChoiceItems.size(), 2u);
    EXPECT_EQ(state.ChoiceItems[0].height, 20);
    EXPECT_EQ(state.ChoiceItems[1].height, 20);
}

TEST_F(DialogWindowTest, ALineBelowTheTextAreaIsLoggedAndDrawnClipped)
{
    // 180 pixels hold 9 letters of 20 pixels a line: five lines do not fit 70 pixels.
    std::string text;
    for (int i = 0; i < 45; ++i)
        text += "あ";
    Open(":TwoSel.qdg", text);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "行あふれした");
    EXPECT_EQ(Letters(), 45);
    EXPECT_EQ(m_Dialog.GetState().Phase, kPhaseIdle);
}

TEST_F(DialogWindowTest, ThreeLinesFillTheAreaWithoutAReport)
{
    // 70 pixels hold three lines of 20: the end of the last one is no overflow.
    g_ErrorLog.Write("");
    Open(":TwoSel.qdg", "あ<BR>い<BR>う");
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "");
    EXPECT_EQ(Letters(), 3);
}

TEST_F(DialogWindowTest, AHugeFeedPutsTheNextLineBelowTheAreaWithoutWrapping)
{
    g_ErrorLog.Write("");
    Open(":TwoSel.qdg", "あ<FEED=3000000000><BR>い");
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "行あふれした");
    ASSERT_EQ(Letters(), 2);
    EXPECT_EQ(m_Dialog.GetState().LineOffset, 2147483647);
    // The second letter, just before the text cell, sits as far down as a position goes.
    const int last = m_Cells.FindHandleById(m_Dialog.GetState().TextHandleId) - 1;
    EXPECT_EQ(m_Cells.GetDrawState(last)->m_Y, 2147483647);
}

TEST_F(DialogWindowTest, ADialogWithoutButtonsIsNotBusyOnceInputStartsAndOneWithoutChoiceWarns)
{
    struct Case {
        std::string file;
        std::string message;
        bool busy;  // after input starts
    };
    const std::vector<Case> cases = {
        // No button at all: nothing could ever decide, so the dialog closes at once.
        {DefinitionFile({"$CGF=\"<100*40:0000FF>\"", "#ALL=0,0", "#TFC=0,1", "#TXA=0,0,100,40"}, ".qdg"), "お知らせ",
         false},
        // Choice buttons but no question and no cancel: it waits, as the file asks.
        {":TwoSel.qdg", "メッセージ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CDebugLineCapture capture;
        OpenDebugWindow();
        SetDebugOutputFlag(true);  // warnings reach the debug window
        m_Core.LastSelect = 7;
        QCellControl cells;
        QQdgFile dialog;
        dialog.AttachCellControl(&cells);
        ASSERT_EQ(dialog.Load(c.file), 0);
        dialog.ShowText(c.message, false);
        dialog.EnableInput();
        for (int i = 0; i < 3; ++i) {
            Input({.decide = true, .cancel = i == 1});
            EXPECT_EQ(dialog.IsBusy(), c.busy);
            cells.StepAnimations();
        }
        EXPECT_EQ(m_Core.LastSelect, 7);
        EXPECT_FALSE(capture.Lines().empty());
        SetDebugOutputFlag(false);
    }
}

} // namespace
