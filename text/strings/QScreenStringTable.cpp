/*
 * Keeps screen strings by number in a vector that grows on demand up to kMaxStrings. Every setter
 * goes through EnsureIndex, which binds the string to the table's cell control. Reset binds the
 * control and drops the strings, UpdateAll lays them out, and ReleaseAll removes their pictures
 * and handles in batches. LoadScreenStringDefinition fills the table from the $STT, #STP and #STH
 * keys of a script file.
 */
#include "text/strings/QScreenStringTable.h"

#include <algorithm>

#include "foundation/log/ErrorLog.h"
#include "foundation/services/EndAskGate.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/cells/QCellControl.h"
#include "script/file/QScriptFile.h"

// Releasing here sets every string's groups to -1 first, so the strings' own destructors have
// nothing left to remove.
QScreenStringTable::~QScreenStringTable() { ReleaseAll(); }

namespace {
// A string's layout and letters take tens of microseconds.
constexpr std::uint32_t kStringsPerEndAsk = 64;
} // namespace

void QScreenStringTable::Reset(QCellControl* control)
{
    ReleaseAll();
    m_CellControl = control;
    m_Strings.clear();
}

void QScreenStringTable::ReleaseAll()
{
    // The strings of one cell control go in one pass over its pictures and handles: released one
    // by one, each string would walk the letters of all the others.
    QCellControl* control = nullptr;
    std::vector<int> handleGroups;
    std::vector<int> pictureGroups;
    for (QScreenString& string : m_Strings) {
        if (!string.m_CellControl || string.m_PictureGroup < 0)
            continue;
        // The first string holding groups chooses the control for the batch. Strings of any other
        // control are released one by one.
        if (!control)
            control = string.m_CellControl;
        if (string.m_CellControl != control) {
            string.Release();
            continue;
        }
        handleGroups.push_back(string.m_HandleGroup);
        pictureGroups.push_back(string.m_PictureGroup);
        string.m_HandleGroup = -1;
        string.m_PictureGroup = -1;
    }
    if (control) {
        control->RemoveHandleGroups(handleGroups);
        control->RemoveCgGroups(pictureGroups);
    }
}

QScreenString* QScreenStringTable::EnsureIndex(int n)
{
    // Negative numbers are ignored without a log. The vector is resized to n + 1, so the returned
    // pointer lasts only until a larger number is reached.
    if (n < 0)
        return nullptr;
    if (n >= kMaxStrings) {
        g_ErrorLog.Printf("QScreenStringTable: 文字列番号 %d は %d を超えています.", n, kMaxStrings - 1);
        return nullptr;
    }
    if (static_cast<std::size_t>(n) >= m_Strings.size())
        m_Strings.resize(static_cast<std::size_t>(n) + 1);
    QScreenString& string = m_Strings[static_cast<std::size_t>(n)];
    string.m_CellControl = m_CellControl;
    return &string;
}

void QScreenStringTable::AssignDrawHandles(int count)
{
    if (!m_CellControl)
        return;
    for (int n = 0; n < count; ++n) {
        QScreenString* string = EnsureIndex(n);
        if (!string)
            return;
        // Each of the first count strings gets a new handle of its own. The loop stops at the
        // first refused number or handle and leaves the rest as they were.
        const int handle = m_CellControl->AddHandles(1, 0);
        if (handle < 0)
            return;
        string->m_HandleId = m_CellControl->GetHandleId(handle);
    }
}

void QScreenStringTable::UpdateAll()
{
    // Tens of thousands of strings take a while: the end of the play stops the layout there.
    CEndAskGate ending(kStringsPerEndAsk);
    for (QScreenString& string : m_Strings) {
        // Strings not reached when the end is asked keep what they drew last.
        if (ending.IsEndAsked())
            return;
        string.Update();
    }
}

void QScreenStringTable::SetDrawHandle(int n, int id)
{
    if (QScreenString* string = EnsureIndex(n))
        string->m_HandleId = id;
}

void QScreenStringTable::SetText(int n, const std::string& text)
{
    if (QScreenString* string = EnsureIndex(n))
        string->SetText(text);
}

void QScreenStringTable::SetPosition(int n, int x, int y)
{
    if (QScreenString* string = EnsureIndex(n)) {
        string->m_X = x;
        string->m_Y = y;
    }
}

void QScreenStringTable::SetVisible(int n, bool visible)
{
    if (QScreenString* string = EnsureIndex(n))
        string->m_Visible = visible;
}

void QScreenStringTable::GetSize(int n, int* width, int* height)
{
    // A number not yet reached is created with sizes 0, and a refused number reads as 0 by 0.
    const QScreenString* string = EnsureIndex(n);
    if (width)
        *width = string ? string->m_Width : 0;
    if (height)
        *height = string ? string->m_Height : 0;
}

void LoadScreenStringDefinition(QScriptFile& file, QScreenStringTable& table)
{
    // Whole parts; string numbers below 0 become -1 (ignored), large ones are refused by the table.
    auto whole = [](QFixed value) { return SaturateToInt(value / kFixedOne); };
    // A value of -3 gives -1 and is skipped. Texts take numbers from 0 in the order they appear in
    // $STT.
    auto number = [&](QFixed value) { return std::max(whole(value), -1); };
    file.SelectKey("$STT");
    std::string text;
    for (int n = 0; file.NextString(text, {}); ++n)
        table.SetText(n, text);
    file.SelectKey("#STP");
    QFixed place[3];
    // Triples of number, x and y are read until GetNumbers reports none left.
    while (file.GetNumbers(place, 3) == 0) {
        const int n = number(place[0]);
        if (n >= 0)
            table.SetPosition(n, whole(place[1]), whole(place[2]));
    }
    file.SelectKey("#STH");
    QFixed hidden = 0;
    while (file.GetNumbers(&hidden, 1) == 0) {
        const int n = number(hidden);
        if (n >= 0)
            table.SetVisible(n, false);
    }
}
