/*
 * Tests QQmnFile, which turns the $MNS titles (items start with ".") and #MNF numbers of Game.qmn
 * into menus on a band. Each item's command is 50000 plus its number. The tests cover the built-in
 * default, orphan items, separators and missing numbers. They also check that a number is refused
 * when its command would overflow an int, and that enable and check calls only reach present items
 * and carry over to later builds.
 */
#include "core/menu/QQmnFile.h"

#include "support/TempFolder.h"
#include "foundation/debug/DebugLineCapture.h"
#include "platform/menu/MenuBand.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace {

// Records what the menu code asks for. Enable calls are stored as (command, 1 or 0) and check
// calls as (command, 11 or 10), so the order of both kinds shows in the one list m_Calls.
class CFakeMenuBand : public IMenuBand {
public:
    void SetMenus(const std::vector<QMenuBandMenu>& menus) override { m_Menus = menus; }
    void EnableCommand(int command, bool enabled) override { m_Calls.push_back({command, enabled ? 1 : 0}); }
    void CheckCommand(int command, bool checked) override { m_Calls.push_back({command, checked ? 11 : 10}); }
    int GetHeight() const override { return 20; }
    bool Prepare(bool) override { return false; }
    void Draw() override {}

    std::vector<QMenuBandMenu> m_Menus;
    std::vector<std::pair<int, int>> m_Calls;
};

TEST(QmnFileTest, TheBuiltInDefaultMenu)
{
    QQmnFile menu;
    // There are 14 entries but only 8 present numbers, so the titles and separators of the four
    // menus take the rest.
    EXPECT_EQ(menu.GetEntries().size(), 14u);
    std::set<int> present;
    for (int n = 0; n < 120; ++n)
        if (menu.IsPresent(n))
            present.insert(n);
    EXPECT_EQ(present, (std::set<int>{15, 22, 23, 41, 51, 52, 53, 54}));

    CFakeMenuBand band;
    menu.BuildMenuBar(&band);
    ASSERT_EQ(band.m_Menus.size(), 4u);
    EXPECT_EQ(band.m_Menus[0].title, "ﾌｧｲﾙ(&F)");
    ASSERT_EQ(band.m_Menus[0].items.size(), 1u);
    EXPECT_EQ(band.m_Menus[0].items[0].text, "終了(&Q)");
    EXPECT_EQ(band.m_Menus[0].items[0].command, 50015);
    ASSERT_EQ(band.m_Menus[3].items.size(), 6u);
    EXPECT_TRUE(band.m_Menus[3].items[1].separator);
    EXPECT_EQ(band.m_Menus[3].items[5].command, 50054);
}

TEST(QmnFileTest, TitlesWithoutItemsSeparatorsAndNumbers)
{
    CTempFolder folder;
    // The numbers pair up in order: .orphan 9, Go 5, Menu 0, .A 0, the two separators 0, and .B
    // has none. The orphan still counts as present but makes no menu.
    folder.Write("Game.qmn", "$MNS = \".orphan\", \"Go\", \"Menu\", \".A\", \".\", \".\", \".B\"\r\n"
                             "#MNF = 9, 5, 0, 0, 0, 0\r\n$MND = \"held\"\r\n");
    QQmnFile menu;
    menu.Load(folder.Engine("Game.qmn"));
    EXPECT_EQ(menu.GetMnd(), "held");
    EXPECT_TRUE(menu.IsPresent(9));
    EXPECT_TRUE(menu.IsPresent(5));
    EXPECT_FALSE(menu.IsPresent(0));

    CFakeMenuBand band;
    menu.BuildMenuBar(&band);
    ASSERT_EQ(band.m_Menus.size(), 2u);
    // A title without items is a command on the bar itself.
    EXPECT_TRUE(band.m_Menus[0].items.empty());
    EXPECT_EQ(band.m_Menus[0].command, 50005);
    const auto& items = band.m_Menus[1].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].command, 50000); // number 0: a command nothing handles
    EXPECT_TRUE(items[1].separator);
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(items[3].text, "B");
    EXPECT_EQ(items[3].command, 50000); // a missing number counts as 0
}

TEST(QmnFileTest, NumbersWhoseCommandWouldNotFitAnIntAreRefused)
{
    CTempFolder folder;
    // For Menu, A, B, C and D, 2147483647 + 50000 overflows and -2147483649 is below the int
    // range, so both are refused and fall back to 50000. 2147433647 + 50000 is exactly INT_MAX, so
    // it is kept.
    folder.Write("Game.qmn", "$MNS = \"Menu\", \".A\", \".B\", \".C\", \".D\"\r\n"
                             "#MNF = 0, 2147483647, -2147483649, 2147433647, 3\r\n");
    CDebugLineCapture capture;
    QQmnFile menu;
    menu.Load(folder.Engine("Game.qmn"));
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                   "【エラー】 定義行#MNF のメニュー番号 2147483647 が不正な値です.",
                                   "【エラー】 定義行#MNF のメニュー番号 -2147483649 が不正な値です.",
                               }));
    CFakeMenuBand band;
    menu.BuildMenuBar(&band);
    ASSERT_EQ(band.m_Menus.size(), 1u);
    std::vector<int> commands;
    for (const QMenuBandItem& item : band.m_Menus[0].items)
        commands.push_back(item.command);
    EXPECT_EQ(commands, (std::vector<int>{50000, 50000, INT_MAX, 50003}));
}

TEST(QmnFileTest, EnableAndCheckOnlyPresentItems)
{
    QQmnFile menu;
    CFakeMenuBand band;
    menu.BuildMenuBar(&band);
    // Neither 12 nor 33 is in the default menu, so only 51 and the command of number 23 reach the
    // band.
    menu.EnableItem(12, false); // not in the default menu
    menu.CheckItem(33, true);
    menu.EnableItem(51, false);
    menu.CheckCommand(50023, true);
    EXPECT_EQ(band.m_Calls, (std::vector<std::pair<int, int>>{{50051, 0}, {50023, 11}}));
    EXPECT_FALSE(menu.IsEnabled(51));
    EXPECT_TRUE(menu.IsChecked(23));
    // A later build carries the state.
    CFakeMenuBand rebuilt;
    menu.BuildMenuBar(&rebuilt);
    EXPECT_FALSE(rebuilt.m_Menus[3].items[0].enabled);
    EXPECT_TRUE(rebuilt.m_Menus[1].items[1].checked);
}

TEST(QmnFileTest, AnUnreadableDefinitionGivesAnEmptyBar)
{
    QQmnFile menu;
    // A file that fails to load leaves no entries at all, not even the default menu's, so 15 is
    // absent.
    menu.Load("Z:\\no\\such\\Game.qmn");
    EXPECT_TRUE(menu.GetEntries().empty());
    EXPECT_FALSE(menu.IsPresent(15));
}

} // namespace
