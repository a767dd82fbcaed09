/*
 * Loads a counter definition, then draws numbers as rows of animation cells on the cell control.
 * Load reads the shared file and pictures, and ReadFormats builds each format and its cell
 * reservation. ReadFixedCounters runs after that, because its records need the reservations. Every
 * record with a format owns a handle group, keyed by m_GroupKey and sized by ApplyFormat, which
 * Render fills from the string the format produces. The script's counter calls find records by
 * index or by number and pass them to shared show, hide and value helpers. One-shot displays stay
 * in m_Displays until Step finds all their cells stopped.
 */
#include "layers/contents/QCounterContent.h"

#include <algorithm>
#include <string>

#include "foundation/debug/DebugReport.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/keys/KeyLines.h"
#include "script/format/QNumConvert.h"

int QCounterContent::Load(const std::string& fileName)
{
    if (!LoadFileAndPictures(fileName))
        return 1;
    ReadFormats();
    ReadFixedCounters();
    return 0;
}

const QCounterFormat* QCounterContent::Format(int format) const
{
    if (format < 0 || format >= static_cast<int>(m_Formats.size()))
        return nullptr;
    return &m_Formats[static_cast<size_t>(format)];
}

void QCounterContent::ReadFormats()
{
    m_ScriptFile.SelectKey("$NMF");
    // Each "$NMF" string adds one format, numbered from 0 in file order, and the "#NMD", "#NMM"
    // and "#NMX" lines name formats by that number.
    for (std::string text; m_ScriptFile.NextString(text, {});) {
        QCounterFormat& format = m_Formats.emplace_back();
        format.m_Number.Reset();
        format.m_Number.StrToFormat(text);
        // Counters draw half-width cells, "=" for the sign of zero and blanks as fill.
        format.m_Number.m_FullWidth = false;
        format.m_Number.m_ZeroSignEqual = true;
        format.m_Number.m_FillChar[0] = ' ';
        format.m_Number.m_FillChar[1] = 0;
    }
    // Lines naming no format are left out.
    const auto format = [&](std::int64_t n) -> QCounterFormat* {
        return n >= 0 && n < static_cast<std::int64_t>(m_Formats.size()) ? &m_Formats[static_cast<size_t>(n)] : nullptr;
    };
    const auto layout = [&](std::span<const QFixed> v) {
        if (QCounterFormat* f = format(WholeValue(v[0]))) {
            f->m_StepX = ClampToInt(WholeValue(v[1]));
            f->m_StepY = ClampToInt(WholeValue(v[2]));
            f->m_Alignment = ClampToInt(WholeValue(v[3]));
            f->m_DigitAnime = ClampToInt(WholeValue(v[4]));
            f->m_PrefixAnime = ClampToInt(WholeValue(v[5]));
            f->m_SuffixAnime = ClampToInt(WholeValue(v[6]));
        }
        return true;
    };
    const auto signs = [&](std::span<const QFixed> v) {
        // The line gives '+', '-', '=', blank, '.', ',' in this order.
        static constexpr int kSlot[6] = {0, 2, 1, 3, 4, 5};
        // kSlot maps a position on the line to a slot of m_SignAnimes. So the '-' value, given
        // second, goes to slot 2, and '=' goes to slot 1.
        if (QCounterFormat* f = format(WholeValue(v[0])))
            for (size_t i = 0; i < 6; ++i)
                f->m_SignAnimes[static_cast<size_t>(kSlot[i])] = ClampToInt(WholeValue(v[i + 1]));
        return true;
    };
    const auto rules = [&](std::span<const QFixed> v) {
        QCounterFormat* f = format(WholeValue(v[0]));
        // A rule is kept only when both its own format and its target exist. v[3] and v[4] are
        // stored as QFixed, without conversion.
        if (f && format(WholeValue(v[1])))
            f->m_Rules.push_back({ClampToInt(WholeValue(v[1])), ClampToInt(WholeValue(v[2])), v[3], v[4]});
        return true;
    };
    // A short line ends the reading: the formats then reserve no handles and draw nothing.
    if (ForEachKeyLine(m_ScriptFile, "#NMD", 7, layout) != QKeyLines::Done ||
        ForEachKeyLine(m_ScriptFile, "#NMM", 7, signs) != QKeyLines::Done ||
        ForEachKeyLine(m_ScriptFile, "#NMX", 5, rules) != QKeyLines::Done)
        return;
    for (QCounterFormat& f : m_Formats) {
        // A format needs one cell for each character of the longest string its number format can
        // produce, plus one each for a prefix and a suffix. For example, a maximum length of 6
        // with a prefix gives 7, which is then clamped to kMaxCells.
        f.m_CellCount = f.m_Number.GetMaxLength() + (f.m_PrefixAnime >= 0) + (f.m_SuffixAnime >= 0);
        f.m_CellCount = std::clamp(f.m_CellCount, 0, QCounterFormat::kMaxCells);
        f.m_Reserved = f.m_CellCount;
    }
    // Render draws a switched-to format into the record's own handles, so a format reserves the
    // largest cell count among its rule targets. For example, a 4-cell format with a rule to a
    // 9-cell format reserves 9. This loop runs only after every cell count is known.
    for (QCounterFormat& f : m_Formats)
        for (const QCounterRule& rule : f.m_Rules)
            f.m_Reserved = std::max(f.m_Reserved, m_Formats[static_cast<size_t>(rule.m_Target)].m_CellCount);
}

void QCounterContent::ReadFixedCounters()
{
    ForEachKeyLine(m_ScriptFile, "#NMC", 4, [&](std::span<const QFixed> v) {
        // A line naming no format still takes its number; its counter draws nothing.
        QCounterRecord& record = m_FixedCounters.emplace_back();
        const std::int64_t format = WholeValue(v[0]);
        // Format is checked first, so a line naming no format gets no report from ApplyFormat.
        const bool formatted = Format(ClampToInt(format)) != nullptr && ApplyFormat(record, ClampToInt(format));
        record.m_X = ClampToInt(WholeValue(v[1]));
        record.m_Y = ClampToInt(WholeValue(v[2]));
        // A nonzero fourth value shows the counter at once with its starting value.
        if (v[3] != 0 && formatted)
            Render(record);
        return true;
    });
}

QCounterRecord* QCounterContent::FindOrAddCounter(int number)
{
    if (number < 0) {
        ReportErrorF("カウンタ番号が不正な値です");
        return nullptr;
    }
    // The search by number is linear. A later emplace_back may reallocate the vector, so a
    // returned pointer holds only until the next counter is added.
    for (QCounterRecord& record : m_Counters)
        if (record.m_Number == number)
            return &record;
    QCounterRecord& record = m_Counters.emplace_back();
    record.m_Number = number;
    return &record;
}

QCounterRecord* QCounterContent::FixedCounter(int index)
{
    if (index < 0 || index >= static_cast<int>(m_FixedCounters.size()))
        return nullptr;
    return &m_FixedCounters[static_cast<size_t>(index)];
}

int QCounterContent::ReservedOf(const QCounterRecord& record) const
{
    const QCounterFormat* format = Format(record.m_Format);
    // The reservation is clamped again, so the number of handles walked never exceeds kMaxCells.
    return format ? std::min(format->m_Reserved, QCounterFormat::kMaxCells) : 0;
}

int QCounterContent::FirstHandle(const QCounterRecord& record) const
{
    if (!m_CellControl || record.m_FirstHandleId < 0)
        return -1;
    return m_CellControl->FindHandleById(record.m_FirstHandleId);
}

bool QCounterContent::ApplyFormat(QCounterRecord& record, int format)
{
    if (!m_CellControl)
        return false;
    if (!Format(format)) {
        ReportErrorF("カウンタの「書式番号」の値が範囲外です");
        return false;
    }
    // Applying the same format again changes nothing and keeps the handles and what they show.
    if (record.m_Format == format)
        return true;
    const int old = ReservedOf(record);
    // The shown format resets to the new format until Render applies the rules again.
    record.m_Format = record.m_ShownFormat = format;
    const int reserved = ReservedOf(record);
    // On its first format a record takes a free group key. Later, the group is kept when the
    // reservation is unchanged and handles exist, and otherwise it is removed and rebuilt.
    if (record.m_GroupKey < 0) {
        record.m_GroupKey = m_CellControl->FreeHandleGroupKey();
    } else {
        if (old == reserved && record.m_FirstHandleId >= 0)
            return true;
        m_CellControl->RemoveHandleGroup(record.m_GroupKey);
    }
    // The first handle is kept as an id, and FirstHandle turns it back into an index on each use.
    record.m_FirstHandleId = -1;
    if (reserved <= 0) {
        // No handle holds the key: another record could take it.
        record.m_GroupKey = -1;
        return true;
    }
    const int first = m_CellControl->AddHandles(reserved, record.m_GroupKey);
    // When AddHandles gives a negative index, the record keeps its group key but no handles, so
    // Render skips drawing. The result is still true.
    if (first >= 0)
        record.m_FirstHandleId = m_CellControl->GetHandleId(first);
    return true;
}

void QCounterContent::SetRecordValue(QCounterRecord& record, QFixed value)
{
    // A record without a format ignores values. An unchanged value is not redrawn, and a hidden
    // record only stores the value until it is shown.
    if (record.m_Format < 0 || record.m_Value == value)
        return;
    record.m_Value = value;
    if (record.m_Shown)
        Render(record);
}

void QCounterContent::ShowRecord(QCounterRecord& record)
{
    if (record.m_Format >= 0 && !record.m_Shown)
        Render(record);
}

void QCounterContent::HideRecord(QCounterRecord& record)
{
    if (record.m_Format < 0 || !record.m_Shown)
        return;
    const int h = FirstHandle(record);
    // Each reserved handle's animation is set to -1, which blanks the cells while the group stays
    // reserved.
    for (int i = 0; h >= 0 && i < ReservedOf(record); ++i)
        m_CellControl->SetAnime(h + i, -1);
    record.m_Shown = false;
}

void QCounterContent::Render(QCounterRecord& record)
{
    const QCounterFormat* own = Format(record.m_Format);
    if (!own || !m_CellControl)
        return;
    const QFixed v = record.m_Value;
    int shownIndex = record.m_Format;
    // Every rule that holds and targets an existing format replaces the choice, so the last
    // matching rule in file order wins. For example, with holding rules to 2 and then to 3, the
    // number draws with format 3.
    for (const QCounterRule& rule : own->m_Rules)
        if (rule.Holds(v) && Format(rule.m_Target))
            shownIndex = rule.m_Target;
    const QCounterFormat& shown = *Format(shownIndex);

    struct Cell {
        int anime, x, y;
    };
    std::vector<Cell> cells;
    int tx = 0, ty = 0;
    // Each cell sits at the running offset, which then steps by the shown format's StepX and
    // StepY. After the last cell, tx and ty are the row's whole advance.
    const auto add = [&](int anime) {
        cells.push_back({anime, tx, ty});
        tx = AddSaturated(tx, shown.m_StepX);
        ty = AddSaturated(ty, shown.m_StepY);
    };
    if (shown.m_PrefixAnime >= 0)
        add(shown.m_PrefixAnime);
    for (const char c : QNumConvert::DoubleToStr(v, &shown.m_Number))
        add(shown.CharAnime(c));
    if (shown.m_SuffixAnime >= 0)
        add(shown.m_SuffixAnime);

    // Wide: an alignment of -2147483648 is read from a file as it stands.
    const std::int64_t r = (std::int64_t{shown.m_Alignment} - 1) % 3;
    const std::int64_t q = (std::int64_t{shown.m_Alignment} - 1) / 3;
    // The alignment picks a column from (a-1)%3 and a row from (a-1)/3. Each gives 0 for no shift,
    // 1 for half the advance and 2 for the whole advance. For example, alignment 6 gives r 2 and q
    // 1, which shifts by all of tx and half of ty.
    const int shiftX = r == 0 ? 0 : r == 1 ? tx / 2 : tx;
    const int shiftY = q == 0 ? 0 : q == 1 ? ty / 2 : ty;

    // Only the record's own handles are drawn: at most its format's reserved count.
    const int reserved = ReservedOf(record);
    const int h = FirstHandle(record);
    if (h >= 0) {
        // Cells beyond the reservation are dropped, and any handles left over are cleared, so a
        // shorter number erases the earlier digits.
        const int drawn = std::min(static_cast<int>(cells.size()), reserved);
        for (int i = 0; i < drawn; ++i) {
            const Cell& cell = cells[static_cast<size_t>(i)];
            m_CellControl->SetAnime(h + i, cell.anime);
            m_CellControl->SetAnimePosition(h + i, AddSaturated(record.m_X, SubtractSaturated(cell.x, shiftX)),
                                            AddSaturated(record.m_Y, SubtractSaturated(cell.y, shiftY)));
            m_CellControl->PlayAnime(h + i);
        }
        for (int i = drawn; i < reserved; ++i)
            m_CellControl->SetAnime(h + i, -1);
    }
    // The record counts as shown even when it has no handles, so ShowRecord will not draw it again
    // until it is hidden.
    record.m_ShownFormat = shownIndex;
    record.m_Shown = true;
}

void QCounterContent::OnFixedCounters(int counter, void (QCounterContent::*op)(QCounterRecord&))
{
    // For a negative number op runs on every fixed counter, and an index out of range is ignored.
    if (counter < 0) {
        for (QCounterRecord& record : m_FixedCounters)
            (this->*op)(record);
    } else if (QCounterRecord* record = FixedCounter(counter)) {
        (this->*op)(*record);
    }
}

void QCounterContent::OnCounters(int counter, void (QCounterContent::*op)(QCounterRecord&))
{
    // Unlike fixed counters, a number not yet used is created here before op runs on it.
    if (counter < 0) {
        for (QCounterRecord& record : m_Counters)
            (this->*op)(record);
    } else if (QCounterRecord* record = FindOrAddCounter(counter)) {
        (this->*op)(*record);
    }
}

void QCounterContent::ShowFixedCounter(int counter) { OnFixedCounters(counter, &QCounterContent::ShowRecord); }
void QCounterContent::HideFixedCounter(int counter) { OnFixedCounters(counter, &QCounterContent::HideRecord); }

void QCounterContent::SetFixedCounterValue(int counter, QFixed value)
{
    if (QCounterRecord* record = FixedCounter(counter))
        SetRecordValue(*record, value);
}

void QCounterContent::SetFixedCounterValueInt(int counter, int value)
{
    // An int becomes fixed point by multiplying it by kFixedOne, widened to QFixed first.
    SetFixedCounterValue(counter, static_cast<QFixed>(value) * kFixedOne);
}

void QCounterContent::SetCounterFormat(int counter, int format)
{
    if (QCounterRecord* record = FindOrAddCounter(counter))
        ApplyFormat(*record, format);
}

void QCounterContent::ShowCounter(int counter) { OnCounters(counter, &QCounterContent::ShowRecord); }
void QCounterContent::HideCounter(int counter) { OnCounters(counter, &QCounterContent::HideRecord); }

void QCounterContent::SetCounterValue(int counter, QFixed value)
{
    if (QCounterRecord* record = FindOrAddCounter(counter))
        SetRecordValue(*record, value);
}

void QCounterContent::SetCounterValueInt(int counter, int value)
{
    SetCounterValue(counter, static_cast<QFixed>(value) * kFixedOne);
}

void QCounterContent::SetCounterPosition(int counter, int x, int y)
{
    QCounterRecord* record = FindOrAddCounter(counter);
    if (!record || record->m_Format < 0 || !m_CellControl)
        return;
    // Beyond 2^30 the cells' places may have stopped at an end of an int, and a shift would not
    // bring them apart again: a counter moved there or from there is drawn again at its place.
    const auto far = [](int v) { return v >= (1 << 30) || v < -(1 << 30); };
    if (far(x) || far(y) || far(record->m_X) || far(record->m_Y)) {
        record->m_X = x;
        record->m_Y = y;
        if (record->m_Shown)
            Render(*record);
        return;
    }
    // For places nearer than 2^30 the cells move by the difference instead of being redrawn, so
    // running animations keep playing where they are.
    const int dx = x - record->m_X;
    const int dy = y - record->m_Y;
    m_CellControl->MoveGroup(record->m_GroupKey, dx, dy);
    // The cells' animations place their pictures from their base position at every frame:
    // it moves too, or animated digits would jump back.
    const int h = FirstHandle(*record);
    for (int i = 0; h >= 0 && i < ReservedOf(*record); ++i)
        if (const QAnimeHandle* anime = m_CellControl->GetAnimeHandle(h + i))
            m_CellControl->SetAnimePosition(h + i, AddSaturated(anime->m_Current.m_BaseX, dx),
                                            AddSaturated(anime->m_Current.m_BaseY, dy));
    record->m_X = x;
    record->m_Y = y;
}

void QCounterContent::AddNumberDisplay(int format, int x, int y, QFixed value)
{
    // A local record gets its own handle group through ApplyFormat and is drawn once. The copy in
    // m_Displays keeps the group key, so Step or ClearDisplays can remove it.
    QCounterRecord record;
    if (!ApplyFormat(record, format))
        return;
    record.m_X = x;
    record.m_Y = y;
    record.m_Value = value;
    Render(record);
    m_Displays.push_back(record);
}

void QCounterContent::AddNumberDisplayInt(int format, int x, int y, int value)
{
    AddNumberDisplay(format, x, y, static_cast<QFixed>(value) * kFixedOne);
}

void QCounterContent::AddMarkDisplay(int animation, int x, int y)
{
    if (!m_CellControl)
        return;
    QCounterRecord record;
    // A mark takes a single-handle group of its own and uses no format.
    record.m_GroupKey = m_CellControl->FreeHandleGroupKey();
    const int first = m_CellControl->AddHandles(1, record.m_GroupKey);
    if (first < 0)
        return;
    record.m_FirstHandleId = m_CellControl->GetHandleId(first);
    const int h = m_CellControl->FindHandleById(record.m_FirstHandleId);
    m_CellControl->SetAnime(h, animation);
    m_CellControl->SetAnimePosition(h, x, y);
    m_CellControl->PlayAnime(h);
    m_Displays.push_back(record);
}

void QCounterContent::ClearDisplays()
{
    if (m_CellControl)
        for (const QCounterRecord& record : m_Displays)
            if (record.m_GroupKey >= 0)
                m_CellControl->RemoveHandleGroup(record.m_GroupKey);
    m_Displays.clear();
}

void QCounterContent::Step()
{
    if (!m_CellControl)
        return;
    // A display is removed, along with its handle group, once none of its cells is running. A
    // record without a format counts as one cell. A display with no handle (h < 0) is removed on
    // the first step.
    std::erase_if(m_Displays, [&](const QCounterRecord& record) {
        const int cells = record.m_Format >= 0 ? ReservedOf(record) : 1;
        const int h = FirstHandle(record);
        for (int i = 0; h >= 0 && i < cells; ++i)
            if (m_CellControl->IsAnimeRunning(h + i))
                return false;
        if (record.m_GroupKey >= 0)
            m_CellControl->RemoveHandleGroup(record.m_GroupKey);
        return true;
    });
}
