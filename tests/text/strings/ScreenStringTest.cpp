/*
 * Tests a table of on-screen strings that lays each visible string out into one draw handle per
 * letter in a cell control, using a fixed letter renderer and a scope that holds world variables.
 * Each test sets text, position or visibility, assigns draw handles, then calls UpdateAll and
 * checks the resulting handle positions and picture counts. The fixture's Letters helper finds a
 * string's letters by matching each draw state's group key against the string's handle group.
 */
#include "text/strings/QScreenStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log/ErrorLog.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "script/file/QScriptFile.h"
#include "script/scope/QScope.h"
#include "support/FixedLetterRenderer.h"
#include "support/TempFolder.h"
#include "text/tags/TextControl.h"

namespace {

class ScreenStrings : public LayerScene {
protected:
    // Defines #score before any text refers to it, points TextControl at this scope, and binds the
    // table to the fixture's cells.
    void SetUp() override
    {
        LayerScene::SetUp();
        m_Scope.DefineWorld("#score", 1);
        TextControl::SetScope(&m_Scope);
        m_Table.Reset(&m_Cells);
    }
    // Undoes SetUp in reverse order: the table leaves the cells and TextControl leaves the scope
    // before the base scene tears down.
    void TearDown() override
    {
        m_Table.Reset(nullptr);
        TextControl::SetScope(nullptr);
        LayerScene::TearDown();
    }
    // The positions of the letters of the string's handle group, in draw order.
    std::vector<std::pair<int, int>> Letters(int n)
    {
        std::vector<std::pair<int, int>> at;
        const QScreenString& s = *m_Table.EnsureIndex(n);
        for (int h = 0; h < m_Cells.GetHandleCount(); ++h) {
            const QDrawState* state = m_Cells.GetDrawState(h);
            // A negative handle group means the string holds no letters, so the helper returns an
            // empty list instead of matching draw states by that key.
            if (state && s.m_HandleGroup >= 0 && state->m_GroupKey == s.m_HandleGroup)
                at.emplace_back(state->m_X, state->m_Y);
        }
        return at;
    }

    CFixedLetterRenderer m_Renderer;
    QScope m_Scope;
    QCellControl m_Cells;
    QScreenStringTable m_Table;
};

TEST_F(ScreenStrings, LettersTakeHandlesBeforeTheStringsOwn)
{
    m_Table.SetText(0, "あいA");
    m_Table.SetPosition(0, 100, 50);
    m_Table.AssignDrawHandles(1);
    m_Table.UpdateAll();
    // Letters step 28 across: 100, 128, 156. The expected width 70 is 28 + 28 + 14.
    EXPECT_EQ(Letters(0), (std::vector<std::pair<int, int>>{{100, 50}, {128, 50}, {156, 50}}));
    int w = 0, h = 0;
    m_Table.GetSize(0, &w, &h);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 28);
    // The string's own handle stays last of its letters.
    EXPECT_EQ(m_Cells.FindHandleById(m_Table.EnsureIndex(0)->m_HandleId), 3);
}

TEST_F(ScreenStrings, AValueChangeLaysOutAgainAndAMoveOnlyShifts)
{
    m_Table.SetText(0, "{#score}");
    m_Table.AssignDrawHandles(1);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(0).size(), 1u);
    // Records the picture count and the first handle's picture, so the next update can be checked
    // to reuse them.
    const int pictures = m_Cells.GetCgCount();
    const QCell* first = m_Cells.GetHandleCg(0);

    m_Table.SetPosition(0, 30, 40);
    m_Table.UpdateAll();   // unchanged text: the handles move, the pictures stay
    EXPECT_EQ(Letters(0), (std::vector<std::pair<int, int>>{{30, 40}}));
    EXPECT_EQ(m_Cells.GetHandleCg(0), first);

    // The number is scaled by kFixedOne. Showing 123 takes three letters, two more than one digit,
    // hence the picture count rises by 2.
    m_Scope.SetNumber(123 * kFixedOne, "#score", 0);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(0).size(), 3u);
    EXPECT_EQ(m_Cells.GetCgCount(), pictures + 2);

    m_Table.SetText(0, "");
    m_Table.UpdateAll();
    EXPECT_TRUE(Letters(0).empty());
    // Empty text frees every picture, not only this string's letters.
    EXPECT_EQ(m_Cells.GetCgCount(), 0);
}

TEST_F(ScreenStrings, PlacesAtTheEndsOfAnIntStandAtTheEnds)
{
    constexpr int kMax = 2147483647;
    // INT_MIN is written as a sum because the literal 2147483648 does not fit in an int.
    constexpr int kMin = -2147483647 - 1;
    m_Table.SetText(0, "あいA");
    m_Table.SetPosition(0, kMax, kMin);
    m_Table.AssignDrawHandles(1);
    m_Table.UpdateAll();
    // At the ends of the int range, the 28 and 56 letter offsets cannot be added, so all three
    // letters stay on the extreme point.
    EXPECT_EQ(Letters(0), (std::vector<std::pair<int, int>>{{kMax, kMin}, {kMax, kMin}, {kMax, kMin}}));
    // A move from one end to the other, and back to an ordinary place apart again.
    m_Table.SetPosition(0, kMin + 10, kMax - 60);
    m_Table.UpdateAll();
    // The offsets apply again away from the limit: kMin + 10, + 28 = kMin + 38, + 56 = kMin + 66.
    EXPECT_EQ(Letters(0), (std::vector<std::pair<int, int>>{{kMin + 10, kMax - 60}, {kMin + 38, kMax - 60}, {kMin + 66, kMax - 60}}));
    m_Table.SetPosition(0, 100, 50);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(0), (std::vector<std::pair<int, int>>{{100, 50}, {128, 50}, {156, 50}}));
    m_Table.SetPosition(0, 110, 40);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(0), (std::vector<std::pair<int, int>>{{110, 40}, {138, 40}, {166, 40}}));
}

TEST_F(ScreenStrings, OnlyTheFirstLineIsShown)
{
    // Only the 30 letters before <BR> are laid out. The yy after it is dropped.
    m_Table.SetText(0, std::string(30, 'x') + "<BR>yy");
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += "あ";
    m_Table.SetText(1, wide);
    m_Table.AssignDrawHandles(2);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(0).size(), 30u);
    // 640 wide, a right indent of one letter: 21 letters of 28 fit.
    EXPECT_EQ(Letters(1).size(), 21u);
}

TEST_F(ScreenStrings, HiddenStringsKeepTheirTextAndComeBackLaidOut)
{
    m_Table.SetText(0, "ab");
    m_Table.AssignDrawHandles(1);
    m_Table.UpdateAll();
    m_Table.SetVisible(0, false);
    m_Table.UpdateAll();
    EXPECT_TRUE(Letters(0).empty());
    EXPECT_EQ(m_Table.EnsureIndex(0)->m_Text, "ab");
    m_Table.SetVisible(0, true);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(0).size(), 2u);
}

// A string that lays out to no letter holds no group keys: the next string takes the free
// ones, and the first string's later layouts must not remove the other's letters.
TEST_F(ScreenStrings, AStringWithoutLettersLeavesTheOthersLetters)
{
    // While $name is empty, string 0 is only a colour tag and lays out to no letter.
    m_Scope.DefineWorld("$name", 1);
    m_Table.SetText(0, "<COL=\"FF0000\">{$name}");
    m_Table.SetText(1, "SCORE");
    m_Table.AssignDrawHandles(2);
    m_Table.UpdateAll();
    EXPECT_TRUE(Letters(0).empty());
    ASSERT_EQ(Letters(1).size(), 5u);

    m_Scope.SetString("AB", "$name", 0);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(1).size(), 5u);
    EXPECT_EQ(Letters(0).size(), 2u);
    // 7 pictures is SCORE's 5 plus AB's 2.
    EXPECT_EQ(m_Cells.GetCgCount(), 7);

    m_Scope.SetString("", "$name", 0);
    m_Table.UpdateAll();
    EXPECT_EQ(Letters(1).size(), 5u);
    // Emptying $name again frees only string 0's two pictures.
    EXPECT_EQ(m_Cells.GetCgCount(), 5);
}

TEST_F(ScreenStrings, DefinitionKeysFillTheTable)
{
    CTempFolder folder;
    // The asserts expect string 2 at 10,20, string 1 hidden with text B, and the table sized to
    // three entries.
    folder.Write("s.qst", "#STP=2,10,20\r\n$STT=\"A\",\"B\"\r\n#STH=1\r\n#STP=0,5\r\n");
    QScriptFile file;
    ASSERT_TRUE(file.Load(folder.Engine("s.qst"), -1));
    LoadScreenStringDefinition(file, m_Table);
    ASSERT_EQ(m_Table.Count(), 3);
    EXPECT_EQ(m_Table.EnsureIndex(2)->m_X, 10);
    EXPECT_EQ(m_Table.EnsureIndex(2)->m_Y, 20);
    EXPECT_EQ(m_Table.EnsureIndex(0)->m_X, 0);   // an incomplete group is not read
    EXPECT_FALSE(m_Table.EnsureIndex(1)->m_Visible);
    EXPECT_EQ(m_Table.EnsureIndex(1)->m_Text, "B");
}

TEST_F(ScreenStrings, NumbersBeyondTheTableAreRefused)
{
    // Clears the log, so a non-empty message afterwards can only come from the refused call.
    g_ErrorLog.Write("");
    m_Table.SetText(70000, "x");
    EXPECT_EQ(m_Table.Count(), 0);
    EXPECT_NE(g_ErrorLog.GetLastMessage(), "");
    m_Table.SetText(-1, "x");
    EXPECT_EQ(m_Table.EnsureIndex(65536), nullptr);   // the first number past the table
    EXPECT_EQ(m_Table.Count(), 0);
    EXPECT_EQ(m_Table.EnsureIndex(65535) != nullptr, true);
    // Asking for the last index grows the table to hold every number up to it.
    EXPECT_EQ(m_Table.Count(), 65536);
}

} // namespace
