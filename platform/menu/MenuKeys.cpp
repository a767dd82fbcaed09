/*
 * Turns key presses into changes of the open menu and its highlight, and into choices. Press is
 * the entry point: it first tries Alt with a title's letter through FindTitle, then routes keys
 * for the open menu to StepItem, StepTitle or a choice. Every walk goes through CyclicIndex,
 * starting from m_Open or m_Highlight. The pointer side sets the same two fields through
 * SetOpenMenu and SetHighlight, so both inputs share one state.
 */
#include "platform/menu/MenuKeys.h"

#include "platform/menu/MenuText.h"

namespace {

bool IsChoosable(const QMenuBandItem& item) { return item.enabled && !item.separator; }

// The index k steps away from start over count places, cyclic; a start of -1 stands before the
// first place going forward and after the last going back.
int CyclicIndex(int start, int step, int k, int count)
{
    if (start < 0)
        start = step > 0 ? -1 : count;
    // The double modulo keeps negative sums in range. With start -1, step 1, k 1 and count 4 the
    // result is 0. With step -1 the start becomes 4, giving 3. Callers loop only while k <= count,
    // so count is never 0 here.
    return ((start + step * k) % count + count) % count;
}

} // namespace

void CMenuKeys::SetOpenMenu(int menu)
{
    if (menu == m_Open)
        return;
    m_Open = menu;
    m_Highlight = -1;
}

void CMenuKeys::Close()
{
    m_Open = -1;
    m_Highlight = -1;
}

bool CMenuKeys::Press(const std::vector<QMenuBandMenu>& menus, QMenuKey key, char letter, bool alt,
                      QMenuKeyChoice& chosen)
{
    chosen = {};
    // An open index at or past the end of menus is closed before any lookup into menus.
    if (m_Open >= static_cast<int>(menus.size()))
        Close();
    if (alt && key == QMenuKey::Letter && letter != 0) {
        const int title = FindTitle(menus, letter);
        if (title >= 0) {
            // A title with no items is chosen at once: chosen.item stays -1 and no menu stays
            // open.
            if (menus[static_cast<std::size_t>(title)].items.empty()) {
                Close();
                chosen.menu = title;
            } else {
                Open(menus, title);
            }
            return true;
        }
    }
    if (m_Open < 0)
        return false;
    const QMenuBandMenu& menu = menus[static_cast<std::size_t>(m_Open)];
    int count = 0;
    switch (key) {
    case QMenuKey::Escape:
        Close();
        break;
    case QMenuKey::Up:
    case QMenuKey::Down:
        if (const int next = StepItem(menu, key == QMenuKey::Up ? -1 : 1, 0, count); next >= 0)
            m_Highlight = next;
        break;
    case QMenuKey::Left:
    case QMenuKey::Right:
        // When the open menu is the only enabled one with items, StepTitle returns it, so nothing
        // changes.
        if (const int next = StepTitle(menus, key == QMenuKey::Left ? -1 : 1); next >= 0 && next != m_Open)
            Open(menus, next);
        break;
    case QMenuKey::Enter:
        // The highlight comes unchecked from SetHighlight, so its range is tested before indexing.
        if (m_Highlight >= 0 && m_Highlight < static_cast<int>(menu.items.size()) &&
            IsChoosable(menu.items[static_cast<std::size_t>(m_Highlight)])) {
            chosen = {m_Open, m_Highlight};
            Close();
        }
        break;
    case QMenuKey::Letter:
        if (letter == 0)
            break;
        // count 1 means the letter is unique, so it chooses at once. With two "&s" items count is
        // 2, and the highlight only moves.
        if (const int next = StepItem(menu, 1, letter, count); count == 1) {
            chosen = {m_Open, next};
            Close();
        } else if (next >= 0) {
            m_Highlight = next;
        }
        break;
    case QMenuKey::Other:
        break;
    }
    return true;
}

void CMenuKeys::Open(const std::vector<QMenuBandMenu>& menus, int menu)
{
    m_Open = menu;
    m_Highlight = -1;
    int count = 0;
    // The highlight is reset to -1 first, so StepItem starts before the first item and finds the
    // first choosable one.
    m_Highlight = StepItem(menus[static_cast<std::size_t>(menu)], 1, 0, count);
}

int CMenuKeys::FindTitle(const std::vector<QMenuBandMenu>& menus, char letter) const
{
    const int count = static_cast<int>(menus.size());
    // k starts at 1, so the open title is checked last; with none open, the walk starts at index
    // 0.
    for (int k = 1; k <= count; ++k) {
        const int index = CyclicIndex(m_Open, 1, k, count);
        const QMenuBandMenu& menu = menus[static_cast<std::size_t>(index)];
        if (menu.enabled && MenuAccessKey(menu.title) == letter)
            return index;
    }
    return -1;
}

int CMenuKeys::StepTitle(const std::vector<QMenuBandMenu>& menus, int step) const
{
    const int count = static_cast<int>(menus.size());
    for (int k = 1; k <= count; ++k) {
        const int index = CyclicIndex(m_Open, step, k, count);
        const QMenuBandMenu& menu = menus[static_cast<std::size_t>(index)];
        if (menu.enabled && !menu.items.empty())
            return index;
    }
    return -1;
}

int CMenuKeys::StepItem(const QMenuBandMenu& menu, int step, char letter, int& count) const
{
    const int size = static_cast<int>(menu.items.size());
    // A highlight at or past the end counts as none.
    const int start = m_Highlight < size ? m_Highlight : -1;
    int found = -1;
    count = 0;
    for (int k = 1; k <= size; ++k) {
        const int index = CyclicIndex(start, step, k, size);
        const QMenuBandItem& item = menu.items[static_cast<std::size_t>(index)];
        if (!IsChoosable(item) || (letter != 0 && MenuAccessKey(item.text) != letter))
            continue;
        ++count;
        if (found < 0)
            found = index;
    }
    return found;
}
