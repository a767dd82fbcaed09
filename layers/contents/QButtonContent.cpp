/*
 * Loads a button definition. ReadDrawNumbers turns the definition's key lines into draw entries
 * and button records. The button set and the sound effects go to the cell control, then one handle
 * is made per draw entry. Handle i, draw number i and entry i are the same index. Each entry
 * either starts its free animation at its place or is bound to its button record. The remaining
 * methods forward to the cell control and return -1 or false when there is none.
 */
#include "layers/contents/QButtonContent.h"

#include <cstdint>

#include "foundation/debug/DebugReport.h"
#include "foundation/services/EndAskGate.h"
#include "layers/buttons/ReadButtonDefs.h"
#include "layers/keys/KeyLines.h"

namespace {
// A button shown in its state takes a few microseconds.
constexpr std::uint32_t kEntriesPerEndAsk = 64;
} // namespace

int QButtonContent::Load(const std::string& fileName)
{
    if (!LoadFileAndPictures(fileName))
        return 1;
    // Starts empty; ReadDrawNumbers fills it with one record per button number.
    QButtonDefList records;
    ReadDrawNumbers(records);
    QButtonSetDef set;
    ReadButtonDefs(m_ScriptFile, records, set);
    m_CellControl->SetButtonSetDef(set);
    m_CellControl->SetSoundEffects(m_ScriptFile);
    // One handle per entry, so each handle index equals its draw number.
    m_CellControl->AddHandles(static_cast<int>(m_DrawEntries.size()), 0);
    // Tens of thousands of draw positions take a while: the end of the play stops them there.
    CEndAskGate ending(kEntriesPerEndAsk);
    // When the end is asked, the loop stops early and the remaining entries get neither an
    // animation nor a button.
    for (size_t i = 0; i < m_DrawEntries.size() && !ending.IsEndAsked(); ++i) {
        const DrawEntry& entry = m_DrawEntries[i];
        const int handle = static_cast<int>(i);
        if (entry.m_IsAnime) {
            m_CellControl->SetAnime(handle, entry.m_Anime);
            m_CellControl->SetAnimePosition(handle, entry.m_X, entry.m_Y);
            m_CellControl->PlayAnime(handle);
        } else {
            // m_Record was set to the record's index when the record was added.
            m_CellControl->SetButton(handle, &records[static_cast<size_t>(entry.m_Record)]);
        }
    }
    return 0;
}

void QButtonContent::ReadDrawNumbers(QButtonDefList& records)
{
    // Clearing first keeps a reload from appending to the previous entries.
    m_DrawEntries.clear();
    using Values = std::span<const std::int64_t>;
    const auto numbers = [&](Values v) {
        const std::int64_t n = v[0];
        if (n >= 0) {
            // A button number that is already used is reported and rejected.
            if (FindButtonDef(records, ClampToInt(n)) >= 0) {
                ReportErrorF("定義行#BFC で、同じ値 %lld のボタン番号を割り当てています.", static_cast<long long>(n));
                return false;
            }
            // The index is taken before Add, so it is the new record's index: the third button
            // gets 2.
            m_DrawEntries.push_back({false, static_cast<int>(records.size())});
            records.Add(static_cast<int>(n));
            return true;
        }
        if (n == -1) {
            // A free animation's animation and place come later from "#BBP".
            m_DrawEntries.push_back({true, -1});
            return true;
        }
        // Negative numbers other than -1 are rejected.
        ReportErrorF("定義行#BFC で、不正な機能番号 %lld を割り当てています.", static_cast<long long>(n));
        return false;
    };
    const auto record = [&](std::int64_t number, const char* key) -> QButtonDef* {
        const int index = FindButtonDef(records, ClampToInt(number));
        if (index < 0) {
            ReportErrorF("定義行%s の「ボタン番号」が不正な値です.", key);
            return nullptr;
        }
        return &records[static_cast<size_t>(index)];
    };
    const auto switches = [&](Values v) {
        QButtonDef* b = record(v[0], "#BMS");
        if (b)
            b->m_Type = kButtonSwitch;
        return b != nullptr;
    };
    const auto radios = [&](Values v) {
        QButtonDef* b = record(v[0], "#BMG");
        if (b) {
            b->m_Type = kButtonRadio;
            b->m_Group = ClampToInt(v[1]);
        }
        return b != nullptr;
    };
    const auto places = [&](Values v) {
        // v[0] is a draw number, an index into the entries read from "#BFC".
        if (v[0] < 0 || v[0] >= static_cast<std::int64_t>(m_DrawEntries.size())) {
            ReportErrorF("定義行#BBP の「描画番号」が不正な値です.");
            return false;
        }
        DrawEntry& entry = m_DrawEntries[static_cast<size_t>(v[0])];
        // Only free-animation entries may be placed.
        if (!entry.m_IsAnime) {
            ReportErrorF("定義行#BBP の「描画番号」でボタンの描画番号を指定しています.");
            return false;
        }
        entry.m_Anime = ClampToInt(v[1]);
        entry.m_X = ClampToInt(v[2]);
        entry.m_Y = ClampToInt(v[3]);
        return true;
    };
    // Keys after a stop are not read.
    const auto read = [&](const char* key, int n, const auto& take) {
        // A result other than Done counts as a stop.
        return ForEachWholeKeyLine(m_ScriptFile, key, n, take) == QKeyLines::Done;
    };
    // The order matters. "#BMS" and "#BMG" look up the records made by "#BFC", and "#BBP" needs
    // its entries. A stop in one key skips all later keys.
    if (read("#BFC", 1, numbers) && read("#BMS", 1, switches) && read("#BMG", 2, radios))
        read("#BBP", 4, places);
}

void QButtonContent::SetDrawAnime(int drawNumber, int animation)
{
    if (!m_CellControl)
        return;
    // The draw number must index an existing entry.
    if (drawNumber < 0 || drawNumber >= static_cast<int>(m_DrawEntries.size())) {
        ReportErrorF("描画番号が範囲外です.（描画番号：%d）", drawNumber);
        return;
    }
    const DrawEntry& entry = m_DrawEntries[static_cast<size_t>(drawNumber)];
    if (!entry.m_IsAnime) {
        ReportErrorF("アニメ用でない描画番号にアニメ・パターンをセットしようとしています.（描画番号：%d）", drawNumber);
        return;
    }
    // Uses the place stored in the entry by "#BBP", as Load does.
    m_CellControl->SetAnime(drawNumber, animation);
    m_CellControl->SetAnimePosition(drawNumber, entry.m_X, entry.m_Y);
    m_CellControl->PlayAnime(drawNumber);
}

void QButtonContent::SetButtonPosition(int button, int x, int y)
{
    if (m_CellControl)
        m_CellControl->SetButtonPosition(button, x, y);
}

void QButtonContent::SetButtonChecked(int button, bool checked)
{
    if (m_CellControl)
        m_CellControl->SetButtonChecked(button, checked);
}

// -1 when there is no cell control.
int QButtonContent::GetDecidedButton() { return m_CellControl ? m_CellControl->GetButtonInputState().m_Decided : -1; }
int QButtonContent::GetChangedButton() { return m_CellControl ? m_CellControl->GetButtonInputState().m_Changed : -1; }
bool QButtonContent::IsButtonChecked(int button) { return m_CellControl && m_CellControl->IsButtonChecked(button); }
int QButtonContent::GetCheckedInGroup(int group) { return m_CellControl ? m_CellControl->GetCheckedInGroup(group) : -1; }
int QButtonContent::GetChangedInGroup(int group) { return m_CellControl ? m_CellControl->GetChangedInGroup(group) : -1; }
