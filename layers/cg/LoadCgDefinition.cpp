#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/debug/DebugReport.h"
#include "foundation/services/EndAskGate.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
#include "layers/cg/ImageSpec.h"
#include "layers/keys/KeyLines.h"
#include "script/file/QScriptFile.h"

namespace {

enum EntryKind { kDiv = 1, kUnit, kRange, kAll, kEffect };

struct CgEntry {
    EntryKind kind;
    std::vector<std::int64_t> values;  // whole numbers, as the key's line gives them
    // The key's lines in a row that give these values (the line and its repeats).
    std::int64_t lines = 1;
    std::int64_t first() const { return values[0]; }
    // How many pictures the entry makes.
    std::int64_t count() const
    {
        if (kind == kDiv)
            return values[6] * values[7];
        if (kind == kUnit)
            return values[2] * values[3];
        return 1;
    }
};

// An entry whose pictures lie outside 0 .. kMaxPictures - 1 (or whose grid has no cell) is
// reported and left out.
bool IsUsable(const CgEntry& entry)
{
    bool usable = entry.first() >= 0;
    // Grid sides of at most kMaxPictures each keep the product within 64 bits.
    const auto side = [](std::int64_t n) { return n > 0 && n <= QCellControl::kMaxPictures; };
    if (entry.kind == kDiv)
        usable = usable && side(entry.values[6]) && side(entry.values[7]);
    if (entry.kind == kUnit)
        usable = usable && side(entry.values[2]) && side(entry.values[3]);
    usable = usable && entry.first() + entry.count() <= QCellControl::kMaxPictures;
    if (!usable)
        ReportErrorF("画像の定義に誤りがあります.(番号 %lld)", static_cast<long long>(entry.first()));
    return usable;
}

void MakeEntry(const CgEntry& entry, const std::vector<std::string>& files, QCellControl& control)
{
    const int first = ClampToInt(entry.first());
    const int count = ClampToInt(entry.count());
    if (entry.kind == kEffect) {
        const auto& v = entry.values;
        control.SetScreenCg(first);
        control.SetCgOffset(first, 0, 0);
        const RECT rect{0, 0, ClampToInt(v[1]), ClampToInt(v[2])};
        control.SetCgSourceRect(first, &rect);
        control.SetCgDrawMode(first, ClampToInt(v[3]));
        if (v[3] == 4 && v[4] <= 0)
            ReportErrorF("モザイクの大きさが0以下です.(番号 %d)", first);
        const std::uint32_t color = static_cast<std::uint32_t>(((v[5] & 0xFF) << 16) | ((v[6] & 0xFF) << 8) | (v[7] & 0xFF));
        control.SetCgEffect(first, ClampToInt(v[4]), color);
        return;
    }
    const std::int64_t fileIndex = entry.values[1];
    if (fileIndex < 0 || fileIndex >= static_cast<std::int64_t>(files.size())) {
        ReportErrorF("画像ファイルの番号 %lld が $CGF にありません.", static_cast<long long>(fileIndex));
        return;
    }
    const std::string& picture = files[static_cast<size_t>(fileIndex)];
    const auto& v = entry.values;
    switch (entry.kind) {
    case kDiv: {
        LoadCgFromSpec(first, first + count, picture, control);
        const int columns = ClampToInt(v[6]);
        for (int i = 0; i < count; ++i) {
            const std::int64_t left = v[2] + (i % columns) * v[4];
            const std::int64_t top = v[3] + (i / columns) * v[5];
            const RECT rect{ClampToInt(left), ClampToInt(top), ClampToInt(left + v[4]), ClampToInt(top + v[5])};
            control.SetCgOffset(first + i, 0, 0);
            control.SetCgSourceRect(first + i, &rect);
        }
        return;
    }
    case kUnit: {
        const auto [width, height] = LoadCgFromSpec(first, first + count, picture, control);
        const int columns = ClampToInt(v[2]);
        const int cellWidth = width / columns;
        const int cellHeight = height / ClampToInt(v[3]);
        for (int i = 0; i < count; ++i) {
            const int left = (i % columns) * cellWidth;
            const int top = (i / columns) * cellHeight;
            const RECT rect{left, top, left + cellWidth, top + cellHeight};
            control.SetCgOffset(first + i, 0, 0);
            control.SetCgSourceRect(first + i, &rect);
        }
        return;
    }
    case kRange: {
        LoadCgFromSpec(first, -1, picture, control);
        control.SetCgOffset(first, 0, 0);
        const RECT rect{ClampToInt(v[2]), ClampToInt(v[3]), ClampToInt(v[4]), ClampToInt(v[5])};
        control.SetCgSourceRect(first, &rect);
        return;
    }
    default:
        LoadCgFromSpec(first, -1, picture, control);
        control.SetCgOffset(first, 0, 0);
        return;
    }
}

// Pictures first .. first + count - 1, or the report when any lies outside the list.
bool InList(const QCellControl& control, std::int64_t first, std::int64_t count)
{
    if (first >= 0 && count >= 0 && first + count <= control.GetCgCount())
        return true;
    ReportErrorF("存在しない画像番号 %lld が指定されています.", static_cast<long long>(first));
    return false;
}

void ReadOffsets(QScriptFile& file, QCellControl& control)
{
    // A line may move 65536 pictures, and a file may hold millions of lines.
    CEndAskGate ending(1);
    std::vector<std::vector<std::int64_t>> lines;
    ReadWholeKeyLines(file, "#POS", 3, lines);
    for (const auto& v : lines)
        if (InList(control, v[0], 1))
            control.SetCgOffset(ClampToInt(v[0]), ClampToInt(v[1]), ClampToInt(v[2]));
    lines.clear();
    ReadWholeKeyLines(file, "#SFT", 4, lines);
    for (const auto& v : lines) {
        if (ending.IsEndAsked())
            return;
        if (InList(control, v[0], v[1]))
            for (std::int64_t p = v[0]; p < v[0] + v[1]; ++p)
                control.SetCgOffset(ClampToInt(p), ClampToInt(v[2]), ClampToInt(v[3]));
    }
    lines.clear();
    ReadWholeKeyLines(file, "#ALN", 6, lines);
    for (const auto& v : lines) {
        if (ending.IsEndAsked())
            return;
        if (InList(control, v[0], v[1]))
            for (std::int64_t p = v[0]; p < v[0] + v[1]; ++p)
                control.AlignCg(ClampToInt(p), ClampToInt(v[2]), ClampToInt(v[3]), ClampToInt(v[4]), ClampToInt(v[5]));
    }
}

// The key's lines, a line repeated in a row kept once with its count; false for a short line.
bool ReadRepeatedKeyLines(QScriptFile& file, std::string_view key, int n, EntryKind kind, std::vector<CgEntry>& out)
{
    return ForEachWholeKeyLine(file, key, n, [&](std::span<const std::int64_t> values) {
               if (!out.empty() && std::ranges::equal(out.back().values, values))
                   ++out.back().lines;
               else
                   out.push_back({kind, {values.begin(), values.end()}});
               return true;
           }) != QKeyLines::Short;
}

// Makes the entry's pictures, once for each of its lines. A line that repeats the one before it
// makes the same pictures from the same state again: once they were made without a report
// (which each line gives again), the repeats are left out, which nothing can tell apart.
// False when the play is ending.
bool MakeEntryLines(const CgEntry& entry, const std::vector<std::string>& files, QCellControl& control,
                    CEndAskGate& ending)
{
    for (std::int64_t line = 0; line < entry.lines; ++line) {
        if (ending.IsEndAsked())
            return false;
        const std::uint64_t reports = CountReportLines();
        MakeEntry(entry, files, control);
        if (CountReportLines() == reports)
            return true;
    }
    return true;
}

// The defined pictures and the extra ones; false when it stopped before reserving any.
bool LoadCgEntries(QScriptFile& file, QCellControl& control, int extraCount)
{
    std::vector<std::string> files;
    const std::string folder = file.GetFolder();
    file.SelectKey("$CGF");
    for (std::string name; file.NextString(name, {});)
        files.push_back(folder + name);
    if (files.empty())
        return false;

    static constexpr struct {
        const char* key;
        int values;
        EntryKind kind;
    } kKeys[] = {{"#DIV", 8, kDiv}, {"#UNT", 4, kUnit}, {"#RNG", 6, kRange}, {"#ALL", 2, kAll}, {"#EFC", 8, kEffect}};
    // An entry may be a picture of millions of pixels, and a file may hold millions of entries.
    CEndAskGate ending(1);
    std::vector<CgEntry> entries;
    for (const auto& key : kKeys) {
        std::vector<CgEntry> lines;
        if (!ReadRepeatedKeyLines(file, key.key, key.values, key.kind, lines))
            return false;
        // The picture numbers of an entry are checked once for all its lines; a wrong one is
        // reported once for each.
        for (auto& entry : lines) {
            if (IsUsable(entry)) {
                entries.push_back(std::move(entry));
                continue;
            }
            for (std::int64_t line = 1; line < entry.lines && !ending.IsEndAsked(); ++line)
                IsUsable(entry);
        }
    }

    std::int64_t highest = -1;
    for (const auto& entry : entries)
        highest = std::max(highest, entry.first() + entry.count() - 1);
    const std::int64_t total = highest + 1 + std::max(extraCount, 0);
    if (total > QCellControl::kMaxPictures) {
        ReportErrorF("画像の数が上限(%d)を超えます.", QCellControl::kMaxPictures);
        return false;
    }
    if (total > 0 && control.AddCgs(static_cast<int>(total), 0) < 0)
        return false;
    for (const auto& entry : entries)
        if (!MakeEntryLines(entry, files, control, ending))
            return true;
    ReadOffsets(file, control);
    return true;
}

} // namespace

void LoadCgDefinition(QScriptFile& file, QCellControl& control, int extraCount)
{
    // The extra pictures are the caller's own (a progress bar's masked pictures): they are
    // there even when the file defines none or its keys are faulty.
    if (!LoadCgEntries(file, control, extraCount) && extraCount > 0)
        control.AddCgs(extraCount, 0);
}
