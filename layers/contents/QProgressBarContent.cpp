/*
 * Reads bars from "#PBD" lines and markers from "#PBA" lines, then loads the CG definition with
 * one extra picture per bar. It builds each bar's masked picture from two defined pictures. Bar b
 * draws its picture on handle b and its marker animation on handle n + b. SetBarPosition shows a
 * bar and starts its marker. SetBarValue clamps the value, maps it to a step, interpolates the
 * sliding offset and the marker offset, and redraws the masked picture.
 */
#include "layers/contents/QProgressBarContent.h"

#include <algorithm>

#include "foundation/debug/DebugReport.h"
#include "foundation/services/EndAskGate.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/cg/CgDefinition.h"
#include "layers/keys/KeyLines.h"

namespace {
const char kBadBar[] = "プログレスバー番号が不正な値です.";

// from + (to - from) x step / steps, the product first, truncated toward zero.
int Between(int from, int to, int step, int steps)
{
    // From 0 to 100 at step 3 of 10 gives 30. From 10 to 0 at step 1 of 3 gives 10 + (-10 / 3) =
    // 7. m_Steps is at least 1, so steps is never 0 for a bar.
    return ClampToInt(from + (static_cast<std::int64_t>(to) - from) * step / steps);
}
} // namespace

int QProgressBarContent::Load(const std::string& fileName)
{
    if (!m_CellControl)
        return 1;
    // Gives 1 without a cell control or when the file cannot be loaded.
    ReportLoading(fileName);
    if (!m_ScriptFile.Load(fileName, -1)) {
        ReportMissingFile(fileName);
        return 1;
    }
    // The bars are read first, so their count is known when the CG definition reserves their
    // pictures.
    ReadBars();
    const int n = static_cast<int>(m_Bars.size());
    // The bars' own pictures come after the defined ones, also when none is defined.
    LoadCgDefinition(m_ScriptFile, *m_CellControl, n);
    if (n == 0)
        return 0;
    // The bars' own pictures are the last n, so everything before them is a defined picture.
    const int defined = m_CellControl->GetCgCount() - n;
    // Handles 0 .. n-1 are for the bars and n .. 2n-1 for their markers.
    m_CellControl->AddHandles(2 * n, 0);
    // Each bar makes a picture of its source's size, and a file may hold thousands of bars.
    CEndAskGate ending(1);
    // When an end is asked the loop stops, and bars not yet reached keep m_Picture at -1.
    for (int b = 0; b < n && !ending.IsEndAsked(); ++b) {
        QProgressBar& bar = m_Bars[static_cast<size_t>(b)];
        bar.m_Picture = defined + b;
        // A bar whose pictures are not defined ones (its own or another bar's among them)
        // keeps an empty picture.
        if (bar.m_Source < 0 || bar.m_Source >= defined || bar.m_Mask < 0 || bar.m_Mask >= defined)
            ReportErrorF("プログレスバーの画像番号が不正な値です.（バー番号：%d）", b);
        else
            m_CellControl->MakeMaskedCg(bar.m_Picture, bar.m_Source, bar.m_Mask);
        // The bar's handle stays blank until SetBarPosition places its picture.
        m_CellControl->SetHandleCg(b, -1);
    }
    return 0;
}

// Each "#PBD" line gives 10 fixed-point values. Pictures, steps and offsets become whole numbers,
// while the maximum and minimum stay fixed-point. A step count of 0 or below becomes 1.
void QProgressBarContent::ReadBars()
{
    m_Bars.clear();
    const auto bars = [&](std::span<const QFixed> v) {
        QProgressBar& bar = m_Bars.emplace_back();
        bar.m_Source = ClampToInt(WholeValue(v[0]));
        bar.m_Mask = ClampToInt(WholeValue(v[1]));
        bar.m_Maximum = v[2];
        bar.m_Minimum = v[3];
        bar.m_Steps = std::max(ClampToInt(WholeValue(v[4])), 1);
        bar.m_MaskMoves = WholeValue(v[5]) != 0;
        bar.m_MaxX = ClampToInt(WholeValue(v[6]));
        bar.m_MaxY = ClampToInt(WholeValue(v[7]));
        bar.m_MinX = ClampToInt(WholeValue(v[8]));
        bar.m_MinY = ClampToInt(WholeValue(v[9]));
        return true;
    };
    // A marker line names a bar by index, which must be below the number of bars read.
    const auto markers = [&](std::span<const std::int64_t> v) {
        if (v[0] < 0 || v[0] >= static_cast<std::int64_t>(m_Bars.size())) {
            ReportErrorF("%s", kBadBar);
            return false;
        }
        QProgressBar& bar = m_Bars[static_cast<size_t>(v[0])];
        bar.m_Marker = ClampToInt(v[1]);
        bar.m_MarkerMaxX = ClampToInt(v[2]);
        bar.m_MarkerMaxY = ClampToInt(v[3]);
        // A marker starts at its minimum offset, the position for the minimum value.
        bar.m_MarkerMinX = bar.m_MarkerX = ClampToInt(v[4]);
        bar.m_MarkerMinY = bar.m_MarkerY = ClampToInt(v[5]);
        return true;
    };
    // Markers are read only when the bar lines end with Done.
    if (ForEachKeyLine(m_ScriptFile, "#PBD", 10, bars) == QKeyLines::Done)
        ForEachWholeKeyLine(m_ScriptFile, "#PBA", 6, markers);
}

// It also refuses when there is no cell control, so callers may use m_CellControl once the result
// is non-null.
QProgressBar* QProgressBarContent::Bar(int bar)
{
    if (bar < 0 || bar >= static_cast<int>(m_Bars.size()) || !m_CellControl) {
        ReportErrorF("%s", kBadBar);
        return nullptr;
    }
    return &m_Bars[static_cast<size_t>(bar)];
}

// The marker animation is set and played again on every call. It is placed at the bar position
// plus the marker's current offset, with saturating addition.
void QProgressBarContent::SetBarPosition(int b, int x, int y)
{
    QProgressBar* bar = Bar(b);
    if (!bar)
        return;
    const int n = static_cast<int>(m_Bars.size());
    bar->m_X = x;
    bar->m_Y = y;
    m_CellControl->SetHandleCgAt(b, bar->m_Picture, x, y);
    m_CellControl->SetAnime(n + b, bar->m_Marker);
    m_CellControl->SetAnimePosition(n + b, AddSaturated(x, bar->m_MarkerX), AddSaturated(y, bar->m_MarkerY));
    m_CellControl->PlayAnime(n + b);
}

// Both the bar handle and the marker handle are cleared. The stored position and value stay as
// they were.
void QProgressBarContent::HideBar(int b)
{
    if (!Bar(b))
        return;
    m_CellControl->SetHandleCg(b, -1);
    m_CellControl->SetAnime(static_cast<int>(m_Bars.size()) + b, -1);
}

// With minimum 0, maximum 100, 10 steps and value 35 (all fixed-point) the step is 3. Equal bounds
// give step 0 and avoid dividing by zero.
int QProgressBarContent::StepOf(const QProgressBar& bar, QFixed value)
{
    if (bar.m_Maximum == bar.m_Minimum)
        return 0;
    // 128 bits: a fixed-point span, and even the distance from the minimum, overflows 64.
    const __int128 step = (static_cast<__int128>(value) - bar.m_Minimum) * bar.m_Steps / (static_cast<__int128>(bar.m_Maximum) - bar.m_Minimum);
    return static_cast<int>(std::clamp<__int128>(step, INT32_MIN, INT32_MAX));
}

void QProgressBarContent::SetBarValue(int b, QFixed value)
{
    QProgressBar* bar = Bar(b);
    if (!bar)
        return;
    // Lowered to the maximum first, then raised to the minimum.
    QFixed v = std::min(value, bar->m_Maximum);
    // When the minimum is above the maximum, every value ends at the minimum. For example, a
    // maximum of 5 and a minimum of 8 give 8.
    v = std::max(v, bar->m_Minimum);
    bar->m_Value = v;
    const int l = StepOf(*bar, v);
    // With MinX 0, MaxX 200, 10 steps and step 3, the slide is 60.
    const int mx = Between(bar->m_MinX, bar->m_MaxX, l, bar->m_Steps);
    const int my = Between(bar->m_MinY, bar->m_MaxY, l, bar->m_Steps);
    bar->m_MarkerX = Between(bar->m_MarkerMinX, bar->m_MarkerMaxX, l, bar->m_Steps);
    bar->m_MarkerY = Between(bar->m_MarkerMinY, bar->m_MarkerMaxY, l, bar->m_Steps);
    // UpdateMaskedCg moves the mask or the source by that offset, depending on m_MaskMoves. The
    // whole picture is then marked dirty because the rect passed is null.
    m_CellControl->UpdateMaskedCg(bar->m_Picture, bar->m_MaskMoves, mx, my);
    m_CellControl->MarkCgDirty(bar->m_Picture, nullptr);
    m_CellControl->SetAnimePosition(static_cast<int>(m_Bars.size()) + b, AddSaturated(bar->m_X, bar->m_MarkerX),
                                    AddSaturated(bar->m_Y, bar->m_MarkerY));
}

// The whole value is multiplied by kFixedOne into fixed-point form before the same path runs.
void QProgressBarContent::SetBarValueInt(int bar, int value) { SetBarValue(bar, static_cast<QFixed>(value) * kFixedOne); }
