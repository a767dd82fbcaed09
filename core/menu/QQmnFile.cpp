/*
 * Reads a menu definition into an ordered list of entries, turns them into the window's menu bar,
 * and keeps each item's enabled and checked state in step with the band it was handed. Load must
 * come before BuildMenuBar, since the bar is built from the entries as they stand; later
 * EnableItem and CheckItem calls update both the entries and the band.
 */
#include "core/menu/QQmnFile.h"

#include <climits>
#include <cstdint>

#include "foundation/debug/DebugReport.h"
#include "platform/menu/MenuBand.h"
#include "script/file/QScriptFile.h"

QQmnFile::QQmnFile()
{
    Load({});
}

void QQmnFile::Load(const std::string& name)
{
    // Everything is cleared first, so a file that fails to load leaves no entries, no present
    // numbers and no $MND text.
    m_Present.fill(false);
    m_Entries.clear();
    m_Mnd.clear();
    QScriptFile file;
    if (!file.Load(name.empty() ? std::string(":Default.qmn") : name, -1))
        return;
    file.SelectKey("$MNS");
    std::string text;
    while (file.NextString(text, {}))
        m_Entries.push_back({text, 0});
    file.SelectKey("#MNF");
    QFixed number = 0;
    // Numbers pair with titles by position: with fewer numbers than titles the rest keep 0, and
    // extra numbers are never read.
    for (Entry& entry : m_Entries) {
        if (!file.NextNumber(number, 0))
            break;
        // The command id 50000 + n must stay an int: numbers beyond are refused (0).
        const std::int64_t whole = number / kFixedOne;
        if (whole < INT_MIN || whole > INT_MAX - kCommandBase) {
            ReportErrorF("定義行#MNF のメニュー番号 %lld が不正な値です.", static_cast<long long>(whole));
            continue;
        }
        entry.number = static_cast<int>(whole);
        // Only 1..99 are marked present, so items numbered 0 or above 99 still get a command but
        // EnableItem and CheckItem ignore them; for example 7 gives command 50007 and marks slot
        // 7.
        if (entry.number >= 1 && entry.number <= 99)
            m_Present[static_cast<std::size_t>(entry.number)] = true;
    }
    file.GetString("$MND", m_Mnd, {});
}

void QQmnFile::BuildMenuBar(IMenuBand* band)
{
    m_Band = band;
    if (!band)
        return;
    std::vector<QMenuBandMenu> menus;
    for (const Entry& entry : m_Entries) {
        // An empty text or one not starting with '.' opens a new menu; every following '.' entry
        // joins the latest one.
        if (entry.text.empty() || entry.text[0] != '.') {
            QMenuBandMenu menu;
            menu.title = entry.text;
            menu.command = kCommandBase + entry.number;
            menu.enabled = entry.enabled;
            menus.push_back(std::move(menu));
            continue;
        }
        if (menus.empty())
            continue; // items before the first title are ignored
        QMenuBandItem item;
        item.separator = entry.text.size() == 1;
        item.text = entry.text.substr(1);
        item.command = kCommandBase + entry.number;
        item.enabled = entry.enabled;
        item.checked = entry.checked;
        menus.back().items.push_back(std::move(item));
    }
    band->SetMenus(menus);
}

void QQmnFile::EnableItem(int n, bool enabled)
{
    if (!IsPresent(n))
        return;
    for (Entry& entry : m_Entries)
        if (entry.number == n)
            entry.enabled = enabled;
    if (m_Band)
        m_Band->EnableCommand(kCommandBase + n, enabled);
}

void QQmnFile::CheckItem(int n, bool checked)
{
    if (!IsPresent(n))
        return;
    for (Entry& entry : m_Entries)
        if (entry.number == n)
            entry.checked = checked;
    if (m_Band)
        m_Band->CheckCommand(kCommandBase + n, checked);
}

bool QQmnFile::IsEnabled(int n) const
{
    for (const Entry& entry : m_Entries)
        if (entry.number == n)
            return entry.enabled;
    return false;
}

bool QQmnFile::IsChecked(int n) const
{
    for (const Entry& entry : m_Entries)
        if (entry.number == n)
            return entry.checked;
    return false;
}
