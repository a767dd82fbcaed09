/*
 * Reads the button keys of a definition file into button records that already exist and into the
 * shared button-set record. ReadButtonDefs runs the keys in a fixed order through one
 * QButtonKeyReader, chained with &&, so the first key that ends early skips every later key,
 * including the two set-sound keys. The first value of each line names a button by number.
 * FindButtonDef turns that number into an index, and a line naming no record is reported and stops
 * its key.
 */
#include "layers/buttons/ReadButtonDefs.h"

#include <string>

#include "foundation/debug/DebugReport.h"
#include "layers/keys/KeyLines.h"
#include "script/file/QScriptFile.h"

int FindButtonDef(const QButtonDefList& records, int number)
{
    // A negative number gets -2 without a lookup, so it never reaches the index.
    return number < 0 ? -2 : records.IndexOf(number);
}

namespace {

using Values = std::span<const std::int64_t>;

void ReportBadButton(const char* key)
{
    ReportError(std::string("定義行") + key + " の「ボタン番号」が不正な値です.");
}

// Neighbour entries of "#BNF" (up, down, left, right) and "#BNE" (then the four diagonals).
constexpr int kNeighbourOrder[] = {8, 2, 4, 6, 7, 1, 9, 3};

// Every entry is cleared first, so directions that a line does not give stay at -1. Value i
// (counting from 1) goes to direction kNeighbourOrder[i-1], so the third value lands on 4, left.
void SetNeighbours(std::array<int, kDirectionCount>& target, Values v)
{
    for (int& n : target)
        n = -1;
    for (size_t i = 1; i < v.size(); ++i)
        target[static_cast<size_t>(kNeighbourOrder[i - 1])] = ClampToInt(v[i]);
}

class QButtonKeyReader {
public:
    QButtonKeyReader(QScriptFile& file, QButtonDefList& records, QButtonSetDef& set)
        : m_File(file), m_Records(records), m_Set(set)
    {
    }

    // Each line's button record gets apply; false once the reading has ended.
    template <class Apply>
    bool Read(const char* key, int n, Apply apply)
    {
        const QKeyLines result = ForEachWholeKeyLine(m_File, key, n, [&](Values v) {
            const int index = FindButtonDef(m_Records, ClampToInt(v[0]));
            if (index < 0) {
                ReportBadButton(key);
                return false;
            }
            apply(m_Records[static_cast<size_t>(index)], v);
            return true;
        });
        // Only Done counts as success; any other outcome of the key lines ends the whole reading.
        return result == QKeyLines::Done;
    }

    // A one-value key: a line without its value ends only this key.
    template <class Apply>
    bool ReadFlag(const char* key, Apply apply, bool skipNegative = false)
    {
        const QKeyLines result = ForEachWholeKeyLine(m_File, key, 1, [&](Values v) {
            // With skipNegative set, a line with a negative number is passed over instead of
            // reported. Only #BDR sets it.
            if (skipNegative && v[0] < 0)
                return true;
            const int index = FindButtonDef(m_Records, ClampToInt(v[0]));
            if (index < 0) {
                ReportBadButton(key);
                return false;
            }
            apply(m_Records[static_cast<size_t>(index)]);
            return true;
        });
        // Unlike Read, every result except Stopped lets the later keys run.
        return result != QKeyLines::Stopped;
    }

    // "#BNF" and "#BNE": a negative button number sets the button set's first buttons.
    bool ReadNeighbours(const char* key, int n)
    {
        const QKeyLines result = ForEachWholeKeyLine(m_File, key, n, [&](Values v) {
            // A negative number is not an error here: the line fills the set's first buttons,
            // where the keyboard goes when nothing is hovered.
            if (v[0] < 0) {
                SetNeighbours(m_Set.m_FirstButtons, v);
                return true;
            }
            const int index = FindButtonDef(m_Records, ClampToInt(v[0]));
            if (index < 0) {
                ReportBadButton(key);
                return false;
            }
            SetNeighbours(m_Records[static_cast<size_t>(index)].m_Neighbours, v);
            return true;
        });
        return result == QKeyLines::Done;
    }

    // "#BCP" and "#BOP": the key's first value turns the flag on with that sound.
    void ReadSetSound(const char* key, bool& flag, int& sound)
    {
        m_File.SelectKey(key);
        QFixed value = 0;
        // A return of 0 is taken as a read value; otherwise the flag and sound keep what they
        // held.
        if (m_File.GetNumbers(&value, 1) == 0) {
            flag = true;
            sound = ClampToInt(WholeValue(value));
        }
    }

private:
    QScriptFile& m_File;
    QButtonDefList& m_Records;
    QButtonSetDef& m_Set;
};

template <size_t N>
void CopyValues(std::array<int, N>& target, Values v)
{
    // Copies the values after the button number into entries from 0 and stops at the array's size.
    // A #BNP line of five values fills entries 0 to 3, and the checked-state entries keep what
    // they held.
    for (size_t i = 1; i < v.size() && i - 1 < N; ++i)
        target[i - 1] = ClampToInt(v[i]);
}

} // namespace

void ReadButtonDefs(QScriptFile& file, QButtonDefList& records, QButtonSetDef& set)
{
    QButtonKeyReader r(file, records, set);
    // Later keys overwrite the same fields. A button given both #BAB and #BAG ends with hit kind
    // 1, and #BSP rewrites the animations from entry 0 after #BNP.
    const bool read =
        r.Read("#BPS", 3, [](QButtonDef& b, Values v) { b.m_X = ClampToInt(v[1]), b.m_Y = ClampToInt(v[2]); }) &&
        r.Read("#BAB", 3,
               [](QButtonDef& b, Values v) {
                   b.m_HitKind = 0;
                   b.m_HitWidth = ClampToInt(v[1]);
                   b.m_HitHeight = ClampToInt(v[2]);
               }) &&
        r.Read("#BAG", 2, [](QButtonDef& b, Values v) { b.m_HitKind = 1, b.m_HitPicture = ClampToInt(v[1]); }) &&
        r.Read("#BAR", 2, [](QButtonDef& b, Values v) { b.m_HitKind = 2, b.m_HitPicture = ClampToInt(v[1]); }) &&
        r.Read("#BNP", 5, [](QButtonDef& b, Values v) { CopyValues(b.m_Animes, v); }) &&
        r.Read("#BSP", 8, [](QButtonDef& b, Values v) { CopyValues(b.m_Animes, v); }) &&
        r.Read("#BNS", 3, [](QButtonDef& b, Values v) { CopyValues(b.m_Sounds, v); }) &&
        r.Read("#BSS", 5, [](QButtonDef& b, Values v) { CopyValues(b.m_Sounds, v); }) &&
        r.ReadFlag("#BDO", [](QButtonDef& b) { b.m_Checked = true; }) &&
        r.ReadFlag("#BDD", [](QButtonDef& b) { b.m_Enabled = false; }) &&
        r.ReadFlag("#BDH", [](QButtonDef& b) { b.m_Visible = false; }) &&
        r.ReadFlag("#BDR", [](QButtonDef& b) { b.m_Decides = false; }, true) &&
        r.Read("#BTR", 2, [](QButtonDef& b, Values v) { b.m_ClipMode = ClampToInt(v[1]); }) &&
        r.ReadNeighbours("#BNF", 5) && r.ReadNeighbours("#BNE", 9) &&
        r.Read("#BDM", 3, [](QButtonDef& b, Values v) { b.m_CursorX = ClampToInt(v[1]), b.m_CursorY = ClampToInt(v[2]); });
    // The set sounds are read only when every key above finished.
    if (!read)
        return;
    r.ReadSetSound("#BCP", set.m_Cancel, set.m_CancelSound);
    r.ReadSetSound("#BOP", set.m_Outside, set.m_OutsideSound);
}
