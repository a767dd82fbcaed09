// The menu band's keyboard rules over a bar of four titles, without a window.
#include "platform/menu/MenuKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "File" with two items sharing "L", a separator and a disabled item; "View"; a disabled
// "Off"; and "Go", a command on the bar itself.
std::vector<QMenuBandMenu> KeyMenus()
{
    // The disabled item is File's last, so Up from the first item must wrap past it to Quit at
    // index 3.
    QMenuBandItem hidden{"Hide(&H)", 50024};
    hidden.enabled = false;
    // The separator sits at index 2, so Down from Save (1) has to land on Quit (3).
    QMenuBandItem separator;
    separator.separator = true;
    // The third field false makes this title disabled: Alt+O must not open it, and Right from View
    // must pass over it.
    QMenuBandMenu off{"&Off", 0, false, {QMenuBandItem{"Other(&O)", 50031}}};
    // The indices are File 0, View 1, Off 2 and Go 3. Load (50011) and Save (50012) share L. Go
    // has command 50005 and no items, so its letter chooses it from the bar rather than opening a
    // menu.
    return {QMenuBandMenu{"File(&F)", 0, true,
                          {QMenuBandItem{"Load(&L)", 50011}, QMenuBandItem{"Save(&L)", 50012}, separator,
                           QMenuBandItem{"Quit(&Q)", 50015}, hidden}},
            QMenuBandMenu{"View(&V)", 0, true, {QMenuBandItem{"Window(&W)", 50022}, QMenuBandItem{"Full(&F)", 50023}}},
            off, QMenuBandMenu{"&Go", 50005, true, {}}};
}

// One key press: its kind, the letter for QMenuKey::Letter, and whether Alt is held.
struct QMenuPress {
    QMenuKey key;
    char letter = 0;
    bool alt = false;
};
QMenuPress MenuAlt(char letter) { return {QMenuKey::Letter, letter, true}; }
QMenuPress MenuLetter(char letter) { return {QMenuKey::Letter, letter, false}; }
// Keys other than letters carry letter 0 and no Alt.
QMenuPress MenuPress(QMenuKey key) { return {key}; }

TEST(MenuKeysTest, AltOpensAMenuAndKeysChooseInItOrCloseIt)
{
    // The state expected after a row's last press.
    struct Row {
        const char* what;
        int pointerOpened; // a menu the pointer opened before the keys, -1 none
        std::vector<QMenuPress> presses;
        // Whether Press returned true for the last press, meaning the menus took the key and the
        // game did not get it.
        bool owned;  // the last press
        int open;    // then
        int highlight;
        int command; // chosen by the last press, 0 none
    };
    // For example, Right from View (1) skips the disabled Off (2) and the bar command Go (3), then
    // wraps to File (0). Left from File wraps the other way, past Go and Off, to View (1). A menu
    // the pointer opened starts with highlight -1.
    const Row rows[] = {
        {"Alt+F opens File on its first item", -1, {MenuAlt('f')}, true, 0, 0, 0},
        {"F alone is the game's", -1, {MenuLetter('f')}, false, -1, -1, 0},
        {"Alt with no title's letter is the game's", -1, {MenuAlt('x')}, false, -1, -1, 0},
        {"a disabled title does not open", -1, {MenuAlt('o')}, false, -1, -1, 0},
        {"Esc closes the menu only", -1, {MenuAlt('f'), MenuPress(QMenuKey::Escape)}, true, -1, -1, 0},
        {"Esc with no menu open is the game's", -1, {MenuPress(QMenuKey::Escape)}, false, -1, -1, 0},
        {"an item's letter chooses it", -1, {MenuAlt('f'), MenuLetter('q')}, true, -1, -1, 50015},
        {"with Alt held too", -1, {MenuAlt('f'), MenuAlt('q')}, true, -1, -1, 50015},
        {"a shared letter moves to the next item with it", -1, {MenuAlt('f'), MenuLetter('l')}, true, 0, 1, 0},
        {"and round again", -1, {MenuAlt('f'), MenuLetter('l'), MenuLetter('l')}, true, 0, 0, 0},
        {"Enter chooses the highlighted item",
         -1,
         {MenuAlt('f'), MenuLetter('l'), MenuPress(QMenuKey::Enter)},
         true,
         -1,
         -1,
         50012},
        {"Enter at once chooses the first", -1, {MenuAlt('f'), MenuPress(QMenuKey::Enter)}, true, -1, -1, 50011},
        {"a disabled item's letter does nothing", -1, {MenuAlt('f'), MenuLetter('h')}, true, 0, 0, 0},
        {"a letter no item has does nothing", -1, {MenuAlt('f'), MenuLetter('z')}, true, 0, 0, 0},
        {"another key is the menu's and does nothing", -1, {MenuAlt('f'), MenuPress(QMenuKey::Other)}, true, 0, 0, 0},
        {"Down passes the separator",
         -1,
         {MenuAlt('f'), MenuPress(QMenuKey::Down), MenuPress(QMenuKey::Down)},
         true,
         0,
         3,
         0},
        {"Down past the last enabled item comes round",
         -1,
         {MenuAlt('f'), MenuPress(QMenuKey::Down), MenuPress(QMenuKey::Down), MenuPress(QMenuKey::Down)},
         true,
         0,
         0,
         0},
        {"Up from the first passes the disabled last", -1, {MenuAlt('f'), MenuPress(QMenuKey::Up)}, true, 0, 3, 0},
        {"Right opens the next menu", -1, {MenuAlt('f'), MenuPress(QMenuKey::Right)}, true, 1, 0, 0},
        {"Right passes the disabled menu and the bar command",
         -1,
         {MenuAlt('v'), MenuPress(QMenuKey::Right)},
         true,
         0,
         0,
         0},
        {"Left from the first comes round", -1, {MenuAlt('f'), MenuPress(QMenuKey::Left)}, true, 1, 0, 0},
        {"Alt with another title's letter opens that one", -1, {MenuAlt('f'), MenuAlt('v')}, true, 1, 0, 0},
        {"Alt with a bar command's letter chooses it", -1, {MenuAlt('g')}, true, -1, -1, 50005},
        {"and closes an open menu", -1, {MenuAlt('f'), MenuAlt('g')}, true, -1, -1, 50005},
        {"a letter works in a menu the pointer opened", 1, {MenuLetter('w')}, true, -1, -1, 50022},
        {"Enter there with nothing highlighted does nothing", 1, {MenuPress(QMenuKey::Enter)}, true, 1, -1, 0},
        {"Down there highlights the first item", 1, {MenuPress(QMenuKey::Down)}, true, 1, 0, 0},
    };
    const std::vector<QMenuBandMenu> menus = KeyMenus();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh CMenuKeys for each row, so no open menu or highlight carries over from the row
        // before.
        CMenuKeys keys;
        // This stands in for a click on a title: the menu is open but nothing is highlighted.
        if (row.pointerOpened >= 0)
            keys.SetOpenMenu(row.pointerOpened);
        bool owned = false;
        // One choice object is passed to every press in the row, and the expected command is read
        // from it after the last press.
        QMenuKeyChoice chosen;
        for (const QMenuPress& press : row.presses)
            owned = keys.Press(menus, press.key, press.letter, press.alt, chosen);
        EXPECT_EQ(owned, row.owned);
        EXPECT_EQ(keys.GetOpenMenu(), row.open);
        EXPECT_EQ(keys.GetHighlight(), row.highlight);
        int command = 0;
        // A negative item means the title's own command, so Alt+G gives menu 3 and yields 50005.
        // Otherwise the chosen item's command is used.
        if (chosen.menu >= 0) {
            const QMenuBandMenu& menu = menus[static_cast<std::size_t>(chosen.menu)];
            command = chosen.item < 0 ? menu.command : menu.items[static_cast<std::size_t>(chosen.item)].command;
        }
        EXPECT_EQ(command, row.command);
    }
}

// Shrinking the list to File alone leaves View's open index (1) out of range. The next press has
// to close it and hand the key back.
TEST(MenuKeysTest, AMenuGoneWithNewMenusIsClosed)
{
    std::vector<QMenuBandMenu> menus = KeyMenus();
    CMenuKeys keys;
    QMenuKeyChoice chosen;
    ASSERT_TRUE(keys.Press(menus, QMenuKey::Letter, 'v', true, chosen));
    menus.resize(1);
    // The open menu is gone: the key is the game's again.
    EXPECT_FALSE(keys.Press(menus, QMenuKey::Down, 0, false, chosen));
    EXPECT_EQ(keys.GetOpenMenu(), -1);
}

} // namespace
