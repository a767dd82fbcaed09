#pragma once
// The menu band's keyboard, as menus answer keys: Alt with a title's access letter ("&F" in
// "ﾌｧｲﾙ(&F)") opens that menu with its first item highlighted (a title without items is chosen
// at once). While a menu is open, Up and Down move the highlight over its enabled items, Left
// and Right open the menu beside it, Enter chooses the highlighted item, an item's access letter
// chooses that item (where several items share the letter it highlights the next of them, and
// Enter chooses), and Esc closes the menu and nothing more. Every key pressed while a menu is
// open is the menus'; with none open only Alt with a title's letter is. Disabled titles and
// items are passed over.
#include "platform/menu/MenuBand.h"

#include <vector>

enum class QMenuKey { Letter, Up, Down, Left, Right, Enter, Escape, Other };

// What a press chose: an item of a menu, or (item -1) a title without items.
struct QMenuKeyChoice {
    int menu = -1;
    int item = -1;
};

class CMenuKeys {
public:
    // The open menu (-1 none) and its highlighted item (-1 none).
    int GetOpenMenu() const { return m_Open; }
    int GetHighlight() const { return m_Highlight; }
    // What the pointer did: opened or closed a menu (another menu drops the highlight), or
    // moved the highlight (-1: over no item).
    void SetOpenMenu(int menu);
    void SetHighlight(int item) { m_Highlight = item; }
    void Close();

    // One key press over these menus; letter is the key's lower-case letter or digit (0 for
    // none), alt whether Alt is held without Ctrl. True when the press is the menus'; a choice
    // closes the menu and is left in chosen.
    bool Press(const std::vector<QMenuBandMenu>& menus, QMenuKey key, char letter, bool alt, QMenuKeyChoice& chosen);

private:
    void Open(const std::vector<QMenuBandMenu>& menus, int menu);
    // The next enabled title after the open one (cyclic) with that access letter, -1 none.
    int FindTitle(const std::vector<QMenuBandMenu>& menus, char letter) const;
    // The next enabled menu with items from the open one in steps of step (cyclic).
    int StepTitle(const std::vector<QMenuBandMenu>& menus, int step) const;
    // The next enabled item of the open menu from the highlight in steps of step (cyclic),
    // only those with that access letter unless letter is 0; -1 none. count: how many match.
    int StepItem(const QMenuBandMenu& menu, int step, char letter, int& count) const;

    int m_Open = -1;
    int m_Highlight = -1;
};
