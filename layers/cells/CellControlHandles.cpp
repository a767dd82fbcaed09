// The cell control's draw handles: making, removing, and changing what and how they draw.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "foundation/debug/DebugReport.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/cells/QCellControl.h"

namespace {
constexpr int kNewHandleZ = 2147483647;  // new handles are drawn last until their z is set

// The rectangle moved by (dx, dy), its sides saturated: a clip as wide as an int (a button's
// hit size) stays one.
RECT MovedRect(const RECT& rect, std::int64_t dx, std::int64_t dy)
{
    const auto moved = [](int value, std::int64_t by) {
        return static_cast<int>(std::clamp<std::int64_t>(value + by, INT32_MIN, INT32_MAX));
    };
    return RECT{moved(rect.left, dx), moved(rect.top, dy), moved(rect.right, dx), moved(rect.bottom, dy)};
}
} // namespace

QCellControl::Handle* QCellControl::Find(int handle)
{
    if (handle < 0 || handle >= static_cast<int>(m_Handles.size()))
        return nullptr;
    return &m_Handles[static_cast<size_t>(handle)];
}

const QCellControl::Handle* QCellControl::Find(int handle) const
{
    if (handle < 0 || handle >= static_cast<int>(m_Handles.size()))
        return nullptr;
    return &m_Handles[static_cast<size_t>(handle)];
}

QCellControl::Handle* QCellControl::Grow(int handle)
{
    if (handle < 0) {
        ReportErrorF("不適切なアニメ・ハンドルが指定されています.");
        return nullptr;
    }
    const int count = static_cast<int>(m_Handles.size());
    // The count to add is taken wide: handle 2147483647 asks for one past an int, which
    // AddHandles refuses as more than it holds.
    if (handle >= count && AddHandles(SaturateToInt(std::int64_t{handle} + 1 - count), 0) < 0)
        return nullptr;
    return &m_Handles[static_cast<size_t>(handle)];
}

int QCellControl::FreeHandleId(int candidate) const
{
    // Ids below the floor are all taken: the search starts there at the latest.
    candidate = std::max(candidate, m_FreeIdFloor);
    while (m_Handles.Contains(candidate))
        ++candidate;
    return candidate;
}

void QCellControl::LowerFreeIdFloor()
{
    m_FreeIdFloor = 1;
    while (m_Handles.Contains(m_FreeIdFloor))
        ++m_FreeIdFloor;
}

void QCellControl::DrawOrderChanged()
{
    if (m_Sorted)
        m_DrawOrderStale = true;
}

void QCellControl::SortStaleDrawOrder()
{
    if (m_DrawOrderStale)
        SortDrawOrder();
}

QCellControl::Handle QCellControl::MakeHandle(int groupKey, int id)
{
    Handle handle;
    handle.state.m_GroupKey = groupKey;
    handle.state.m_HandleId = id;
    handle.state.m_Z = 0;
    handle.state.m_Visible = true;
    return handle;
}

int QCellControl::AddHandles(int count, int groupKey)
{
    if (count <= 0)
        return -1;
    const int first = static_cast<int>(m_Handles.size());
    if (count > kMaxHandles - first) {
        ReportErrorF("アニメ・ハンドルの数が上限(%d)を超えます.", kMaxHandles);
        return -1;
    }
    // Sorted, the new handles come after the order sorted so far.
    SortStaleDrawOrder();
    // No exact reserve: handles added a few at a time keep the list's doubling growth.
    for (int i = 0, candidate = 1; i < count; ++i) {
        candidate = FreeHandleId(candidate);
        m_Handles.PushBack(MakeHandle(groupKey, candidate));
        if (m_Sorted)
            m_DrawOrder.emplace_back(kNewHandleZ, first + i);
        ++candidate;
    }
    m_HandleGroupKeys.Add(groupKey);
    while (m_Handles.Contains(m_FreeIdFloor))
        ++m_FreeIdFloor;
    return first;
}

int QCellControl::DrawInsert(int start, int count, int groupKey)
{
    if (count <= 0)
        return 0;
    if (start < 0 || start >= static_cast<int>(m_Handles.size())) {
        g_ErrorLog.Printf("QCellControl::DrawInsert() start_indexが範囲外");
        return 0;
    }
    if (count > kMaxHandles - static_cast<int>(m_Handles.size())) {
        ReportErrorF("アニメ・ハンドルの数が上限(%d)を超えます.", kMaxHandles);
        return 0;
    }
    // The ids ascend: each search starts past the ids already given.
    std::vector<Handle> made;
    for (int i = 0, candidate = 1; i < count; ++i) {
        candidate = FreeHandleId(candidate);
        made.push_back(MakeHandle(groupKey, candidate));
        ++candidate;
    }
    // Each new handle goes in at start in turn: the one made last ends first.
    m_Handles.Insert(static_cast<size_t>(start), std::make_move_iterator(made.rbegin()),
                     std::make_move_iterator(made.rend()));
    m_HandleGroupKeys.Add(groupKey);
    while (m_Handles.Contains(m_FreeIdFloor))
        ++m_FreeIdFloor;
    // Order entries name handles by index, and those from start on have moved: a sorted
    // order is sorted again from the handles' z, once, before it is next used.
    DrawOrderChanged();
    return start + count;
}

template <class InGroup>
void QCellControl::RemoveHandlesOf(InGroup inGroup)
{
    for (const auto& handle : m_Handles)
        if (inGroup(handle.state.m_GroupKey)) {
            MarkDirty(handle);
            ForgetButton(handle);
        }
    m_Handles.EraseIf([&](const Handle& h) { return inGroup(h.state.m_GroupKey); });
    LowerFreeIdFloor();
    // A sorted order is sorted again from the handles that stay.
    DrawOrderChanged();
}

void QCellControl::RemoveHandleGroup(int groupKey)
{
    RemoveHandlesOf([groupKey](int key) { return key == groupKey; });
    m_HandleGroupKeys.Remove(groupKey);
}

void QCellControl::RemoveHandleGroups(const std::vector<int>& groupKeys)
{
    const std::unordered_set<int> keys(groupKeys.begin(), groupKeys.end());
    RemoveHandlesOf([&](int key) { return keys.contains(key); });
    for (int key : keys)
        m_HandleGroupKeys.Remove(key);
}

int QCellControl::FreeHandleGroupKey() const { return m_HandleGroupKeys.FreeKey(); }

int QCellControl::GetHandleId(int handle) const
{
    const Handle* h = Find(handle);
    return h ? h->state.m_HandleId : 0;
}

int QCellControl::FindHandleById(int id) const { return m_Handles.IndexOf(id); }

QCell* QCellControl::GetHandleCg(int handle) const
{
    const Handle* h = Find(handle);
    return h ? h->picture : nullptr;
}

const QDrawState* QCellControl::GetDrawState(int handle) const
{
    const Handle* h = Find(handle);
    return h ? &h->state : nullptr;
}

void QCellControl::SetHandleCg(int handle, int picture)
{
    Handle* h = Find(handle);
    if (!h)
        return;
    if (picture < 0) {
        MarkDirty(*h);
        h->picture = nullptr;
        return;
    }
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    MarkDirty(*h);
    h->picture = cell;
    h->state.CopyDefaults(cell->m_Default);
    MarkDirty(*h);
}

void QCellControl::SetHandleCgAt(int handle, int picture, int x, int y)
{
    if (handle < 0)
        return;
    Handle* h = Grow(handle);
    if (!h)
        return;
    if (picture < 0) {
        MarkDirty(*h);
        h->picture = nullptr;
        h->state.m_X = x;
        h->state.m_Y = y;
        return;
    }
    QCell* cell = Cell(picture);
    if (!cell)
        return;
    MarkDirty(*h);
    h->picture = cell;
    h->state.CopyDefaults(cell->m_Default);
    h->state.m_X = x;
    h->state.m_Y = y;
    MarkDirty(*h);
}

void QCellControl::SetDrawPosition(int handle, int x, int y)
{
    Handle* h = Grow(handle);
    if (!h || (h->state.m_X == x && h->state.m_Y == y))
        return;
    MarkDirty(*h);
    h->state.m_X = x;
    h->state.m_Y = y;
    MarkDirty(*h);
}

void QCellControl::MoveHandle(int handle, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    ChangeMarked(handle, [&](QDrawState& state) {
        state.m_X = AddSaturated(state.m_X, dx);
        state.m_Y = AddSaturated(state.m_Y, dy);
    });
}

void QCellControl::MoveGroup(int groupKey, int dx, int dy)
{
    for (int i = 0; i < static_cast<int>(m_Handles.size()); ++i)
        if (m_Handles[static_cast<size_t>(i)].state.m_GroupKey == groupKey)
            MoveHandle(i, dx, dy);
}

namespace {

// An opacity of 255 or above is off; below, on at the level (at least 0).
void SetOpacity(bool& use, int& value, int level)
{
    use = level < 255;
    if (use)
        value = std::max(level, 0);
}

} // namespace

void QCellControl::SetAlpha(int handle, int level)
{
    if (Handle* h = Grow(handle)) {
        SetOpacity(h->state.m_UseAlpha, h->state.m_Alpha, level);
        h->state.UpdateWeights();
        MarkDirty(*h);
    }
}

void QCellControl::SetSecondAlpha(int handle, int level)
{
    if (Handle* h = Grow(handle)) {
        SetOpacity(h->state.m_UseSecondAlpha, h->state.m_SecondAlpha, level);
        h->state.UpdateWeights();
        MarkDirty(*h);
    }
}

template <class Change>
void QCellControl::ChangeMarked(int handle, Change change)
{
    Handle* h = Grow(handle);
    if (!h)
        return;
    MarkDirty(*h);
    change(h->state);
    MarkDirty(*h);
}

void QCellControl::SetDrawSize(int handle, int width, int height)
{
    ChangeMarked(handle, [&](QDrawState& state) {
        state.m_HasDrawSize = true;
        state.m_DrawWidth = width;
        state.m_DrawHeight = height;
    });
}

void QCellControl::ClearDrawSize(int handle)
{
    ChangeMarked(handle, [](QDrawState& state) { state.m_HasDrawSize = false; });
}

void QCellControl::SetVisible(int handle, bool shown)
{
    Handle* h = Grow(handle);
    if (!h)
        return;
    MarkDirty(*h);
    h->state.m_Visible = shown;
}

void QCellControl::SetClipRect(int handle, const RECT* rect)
{
    ChangeMarked(handle, [&](QDrawState& state) {
        state.m_HasClip = rect != nullptr;
        if (rect)
            state.m_Clip = MovedRect(*rect, m_OriginX, m_OriginY);
    });
}

void QCellControl::SetZOrder(int handle, int z)
{
    Handle* h = Grow(handle);
    if (!h)
        return;
    // A waiting sort takes the z the handles had before this change: the change then moves
    // one entry, as it would have in an order kept sorted all along.
    SortStaleDrawOrder();
    MarkDirty(*h);
    h->state.m_Z = z;
    if (!m_Sorted)
        return;
    auto entry = std::find_if(m_DrawOrder.begin(), m_DrawOrder.end(),
                              [handle](const auto& e) { return e.second == handle; });
    if (entry == m_DrawOrder.end())
        return;
    const int oldZ = entry->first;
    entry->first = z;
    if (oldZ < z) {
        // Past every later entry of z' <= z.
        auto it = entry;
        while (it + 1 != m_DrawOrder.end() && (it + 1)->first <= z) {
            std::iter_swap(it, it + 1);
            ++it;
        }
    } else if (oldZ > z) {
        // Before every earlier entry of z' >= z.
        auto it = entry;
        while (it != m_DrawOrder.begin() && (it - 1)->first >= z) {
            std::iter_swap(it, it - 1);
            --it;
        }
    }
}

void QCellControl::SortDrawOrder()
{
    if (!m_Sorted)
        return;
    m_DrawOrder.clear();
    m_DrawOrder.reserve(m_Handles.size());
    int index = 0;
    for (const auto& handle : m_Handles)
        m_DrawOrder.emplace_back(handle.state.m_Z, index++);
    // By z; of equal z, the later handle first (each handle goes in front of the earlier ones
    // whose z is not smaller).
    std::sort(m_DrawOrder.begin(), m_DrawOrder.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    m_DrawOrderStale = false;
}

void QCellControl::SetSorted(bool sorted)
{
    if (sorted == m_Sorted)
        return;
    m_Sorted = sorted;
    if (sorted) {
        SortDrawOrder();
    } else {
        m_DrawOrder.clear();
        m_DrawOrderStale = false;
    }
}

const std::vector<std::pair<int, int>>& QCellControl::GetDrawOrder()
{
    SortStaleDrawOrder();
    return m_DrawOrder;
}

void QCellControl::SetOrigin(int x, int y)
{
    MarkAllDirty();
    const std::int64_t dx = std::int64_t{x} - m_OriginX;
    const std::int64_t dy = std::int64_t{y} - m_OriginY;
    for (auto& handle : m_Handles) {
        if (handle.state.m_HasClip)
            handle.state.m_Clip = MovedRect(handle.state.m_Clip, dx, dy);
    }
    m_OriginX = x;
    m_OriginY = y;
    MarkAllDirty();
}

void QCellControl::ClearHandles()
{
    MarkAllDirty();
    // The storage goes too: a layer emptied after a content of thousands of handles keeps
    // no more than a new one (the manager may keep an empty layer for the rest of the play).
    m_Handles.Clear();
    std::unordered_map<int, int>().swap(m_ButtonHandleIds);
    m_HandleGroupKeys.Clear();
    m_FreeIdFloor = 1;
    m_Sorted = false;
    m_DrawOrderStale = false;
    std::vector<std::pair<int, int>>().swap(m_DrawOrder);
}

void QCellControl::StepFade(int handle)
{
    Handle* h = Find(handle);
    if (!h || !h->picture || !h->picture->m_Image || !h->state.m_UseFade)
        return;
    QDrawState& state = h->state;
    state.m_FadeLevel += state.m_FadeStep;
    if (state.m_FadeLevel < 0) {
        state.m_FadeLevel = 0;
    } else if (state.m_FadeLevel >= 256) {
        state.m_FadeLevel = 255;
        state.m_UseFade = false;
    }
    state.UpdateWeights();
    MarkDirty(*h);
}
