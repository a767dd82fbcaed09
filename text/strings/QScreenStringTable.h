#pragma once
// The on-screen strings of one content, numbered from 0, drawing into one cell control, and
// the definition keys that fill them.
#include <string>
#include <vector>

#include "text/strings/QScreenString.h"

class QCellControl;
class QScriptFile;

class QScreenStringTable {
public:
    // The numbers of strings a table takes: 0 to 65,535.
    static constexpr int kMaxStrings = 65536;

    QScreenStringTable() = default;
    ~QScreenStringTable();
    QScreenStringTable(const QScreenStringTable&) = delete;
    QScreenStringTable& operator=(const QScreenStringTable&) = delete;

    // Keeps the cell control and destroys every string.
    void Reset(QCellControl* control);
    // One draw handle (group 0) per string 0 .. count - 1, kept as the string's own.
    void AssignDrawHandles(int count);
    void UpdateAll();
    int Count() const { return static_cast<int>(m_Strings.size()); }

    // String n is made when missing; numbers below 0 or above 65,535 are refused (reported).
    void SetDrawHandle(int n, int id);
    void SetText(int n, const std::string& text);
    void SetPosition(int n, int x, int y);
    void SetVisible(int n, bool visible);
    void GetSize(int n, int* width, int* height);
    // The string n, made when missing; null for a refused number.
    QScreenString* EnsureIndex(int n);

    QCellControl* GetCellControl() const { return m_CellControl; }

private:
    // Removes the pictures and handles of every string.
    void ReleaseAll();

    std::vector<QScreenString> m_Strings;
    QCellControl* m_CellControl = nullptr;
};

// "$STT" texts, "#STP" positions (n, x, y) and "#STH" hidden strings of a definition file.
void LoadScreenStringDefinition(QScriptFile& file, QScreenStringTable& table);
