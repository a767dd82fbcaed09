#pragma once
// The menu definition: "$MNS" titles (".": an item of the last title, "." alone a separator),
// "#MNF" item numbers (command 50000 + n), "$MND" held. Builds the window's menu bar and keeps
// the enabled and checked state of every item by its number.
#include <array>
#include <string>
#include <vector>

class IMenuBand;

class QQmnFile {
public:
    static constexpr int kCommandBase = 50000;

    struct Entry {
        std::string text;   // as in the file: a title, or "." + item text, or "." alone
        int number = 0;
        bool enabled = true;
        bool checked = false;
    };

    // Loads the built-in ":Default.qmn".
    QQmnFile();

    // An empty name loads ":Default.qmn". A file that cannot be read leaves no entries. An
    // "#MNF" number whose command id (50000 + n) would not fit an int is reported and taken
    // as 0.
    void Load(const std::string& name);
    // Hands the menus to the band (kept; null detaches) and draws them from then on.
    void BuildMenuBar(IMenuBand* band);
    // Nothing when n is not present.
    void EnableItem(int n, bool enabled);
    void CheckItem(int n, bool checked);
    // By window command (50000 + n).
    void CheckCommand(int command, bool checked) { CheckItem(command - kCommandBase, checked); }

    bool IsPresent(int n) const { return n >= 1 && n <= 99 && m_Present[static_cast<std::size_t>(n)]; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    const std::string& GetMnd() const { return m_Mnd; }
    bool IsEnabled(int n) const;
    bool IsChecked(int n) const;

private:
    std::array<bool, 100> m_Present{};
    std::vector<Entry> m_Entries;
    std::string m_Mnd;
    IMenuBand* m_Band = nullptr;
};
