// Choices: the items of a choice page become buttons that the mouse decides, in the text
// window and in a dialog opened by a script, and the choice becomes the last selection.
#include <gtest/gtest.h>

#include <string>

#include "WindowScene.h"
#include "layers/manager/QLayerBase.h"
#include "text/window/QQdgFile.h"
#include "text/window/QQtxFile.h"

namespace {

class ChoiceTest : public WindowScene {
protected:
    // One frame of a content on its cell control: the input, the content's step, then the
    // buttons and animations.
    void Frame(QLayerContent& content, QCellControl& cells, const QKeys& keys = {})
    {
        Input(keys);
        content.Step();
        cells.StepAnimations();
        content.TakeDecision();  // as the layer does after the cells' step
    }
    // Moves the mouse over the item (cell-control coordinates at the origin), then clicks.
    void Choose(QLayerContent& content, QCellControl& cells, const QChoiceItem& item)
    {
        PushMouseMotion(m_Window.get(), cells.GetOriginX() + item.x + 4, cells.GetOriginY() + item.y + item.height / 2,
                        false, false);
        Frame(content, cells);
        PushMouseButton(m_Window.get(), cells.GetOriginX() + item.x + 4, cells.GetOriginY() + item.y + item.height / 2,
                        true, true);
        Frame(content, cells);
        PushMouseButton(m_Window.get(), cells.GetOriginX() + item.x + 4, cells.GetOriginY() + item.y + item.height / 2,
                        true, false);
    }
};

TEST_F(ChoiceTest, AChoicePageOfTheTextWindowWaitsForAnItemAndClearsThePage)
{
    QCellControl cells;
    QQtxFile window;
    window.AttachCellControl(&cells);
    ASSERT_EQ(window.Load(DefinitionFile({"$CGF=\"<400*120:000040>\"", "#ALL=0,0", "#TFC=0,1,100,101,102",
                                          "#TXA=10,10,380,100", "$TDF=\"<SIZE=20><FEED=0>\"", "#TBP=0,0,0,0"},
                                         ".qtx")),
              0);
    m_Core.LastSelect = -1;
    window.ShowText("どちらへ?町へ?丘へ%見るだけ?", false);
    window.EnableInput();
    for (int i = 0; i < 10 && window.GetState().Phase == kPhaseLetters; ++i)
        Frame(window, cells);
    ASSERT_EQ(window.GetState().Phase, kPhaseChoice);
    ASSERT_EQ(window.GetState().ChoiceItems.size(), 3u);
    EXPECT_FALSE(window.GetState().ChoiceItems[2].selectable);
    Choose(window, cells, window.GetState().ChoiceItems[1]);
    for (int i = 0; i < 5 && window.IsBusy(); ++i)
        Frame(window, cells);
    EXPECT_FALSE(window.IsBusy());
    EXPECT_EQ(m_Core.LastSelect, 101);
    EXPECT_EQ(window.GetDecidedButton(), 101);
    EXPECT_EQ(cells.GetHandleCount(), 5);  // the page is gone, the window's cells stay
}

TEST_F(ChoiceTest, TheCellsOfTheButtonRolesGetTheirButtonsUpToTheLastChoice)
{
    // Control buttons are roles 10 to 99, choices 100 to 199; a string cell (200 on) and the
    // roles below 10 carry none. Cell i of "#TFC" is draw handle i.
    struct Case {
        int role;
        bool button;
    };
    constexpr Case kCases[] = {{9, false}, {10, true}, {99, true}, {100, true}, {199, true}, {200, false}};
    std::string frame = "#TFC=0,1";
    // Appended one by one: GCC 12 warns falsely of a literal joined to a temporary.
    for (const Case& c : kCases)
        frame.append(",").append(std::to_string(c.role));
    for (const char* extension : {".qtx", ".qdg"}) {
        SCOPED_TRACE(extension);
        QCellControl cells;
        std::unique_ptr<QLayerContent> window;
        if (std::string(extension) == ".qtx")
            window = std::make_unique<QQtxFile>();
        else
            window = std::make_unique<QQdgFile>();
        window->AttachCellControl(&cells);
        ASSERT_EQ(window->Load(DefinitionFile({"$CGF=\"<400*120:000040>\"", "#ALL=0,0", frame, "#TXA=10,10,380,100"},
                                              extension)),
                  0);
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            SCOPED_TRACE(kCases[i].role);
            EXPECT_EQ(cells.FindButton(kCases[i].role), kCases[i].button ? static_cast<int>(i) + 2 : -1);
        }
    }
}

TEST_F(ChoiceTest, TheBuiltInYesNoDialogGivesTheChosenItemOrACancel)
{
    struct Case {
        int item;    // -1: cancel instead
        int result;
    };
    for (const Case c : {Case{1, 101}, Case{0, 100}, Case{-1, -2}}) {
        SCOPED_TRACE(c.item);
        QCellControl cells;
        QQdgFile dialog;
        dialog.AttachCellControl(&cells);
        ASSERT_EQ(dialog.Load(":TWO.qdg"), 0);
        cells.SetOrigin(100, 100);
        dialog.ShowText("保存しますか?はい?いいえ?", false);
        dialog.EnableInput();
        m_Core.LastSelect = 7;
        if (c.item >= 0)
            Choose(dialog, cells, dialog.GetState().ChoiceItems[static_cast<std::size_t>(c.item)]);
        else
            Frame(dialog, cells, {.cancel = true});
        // The pressed button blinks for 720 ms before it decides.
        for (int i = 0; i < 60 && dialog.IsBusy(); ++i)
            Frame(dialog, cells);
        EXPECT_FALSE(dialog.IsBusy());
        EXPECT_EQ(m_Core.LastSelect, c.result);
    }
}

TEST_F(ChoiceTest, ACancelDecidesNothingInADialogWithoutCancel)
{
    QCellControl cells;
    QQdgFile dialog;
    dialog.AttachCellControl(&cells);
    ASSERT_EQ(dialog.Load(":TwoSel.qdg"), 0);
    dialog.ShowText("どこへ?町?丘?", false);
    dialog.EnableInput();
    for (int i = 0; i < 5; ++i)
        Frame(dialog, cells, {.cancel = i == 0});
    EXPECT_TRUE(dialog.IsBusy());
}

} // namespace
