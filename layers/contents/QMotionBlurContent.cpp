/*
 * Keeps one trail of cells per draw number, each cell a handle of the cell control. A command
 * reaches the head cell at once through Enqueue and is stored with the frame it was given in. Each
 * Step calls Replay, which gives copy i whatever the head got i x delay frames earlier, at that
 * copy's opacity, then advances the frame and trims the history. A trail must exist (SetCellTrail
 * or AddDrawHandles) before commands reach it; commands for a draw number without a trail are
 * dropped. The handle is looked up from the stored id at each use.
 */
#include "layers/contents/QMotionBlurContent.h"

#include <algorithm>

#include "foundation/debug/DebugReport.h"

// Gives 1 when LoadFileAndPictures fails and 0 otherwise; no trail is made here.
int QMotionBlurContent::Load(const std::string& fileName)
{
    if (!LoadFileAndPictures(fileName))
        return 1;
    return 0;
}

// Null for a draw number out of range, without a cell control, or for a slot whose handles could
// not be made (resizing leaves such slots with id -1).
QMotionTrail* QMotionBlurContent::Trail(int drawNumber)
{
    if (!m_CellControl || drawNumber < 0 || drawNumber >= static_cast<int>(m_Trails.size()))
        return nullptr;
    QMotionTrail& trail = m_Trails[static_cast<size_t>(drawNumber)];
    return trail.m_FirstHandleId >= 0 ? &trail : nullptr;
}

// The first handle is found from its id at each call. With first handle 10 and 3 cells, head first
// maps cell 0 to 10 and cell 2 to 12; otherwise cell 0 is 12 and cell 2 is 10. i is not
// range-checked.
int QMotionBlurContent::CellHandle(const QMotionTrail& trail, int i) const
{
    const int first = m_CellControl && trail.m_FirstHandleId >= 0 ? m_CellControl->FindHandleById(trail.m_FirstHandleId) : -1;
    if (first < 0)
        return -1;
    return trail.m_HeadFirst ? first + i : first + trail.m_Count - 1 - i;
}

// Trails already made are kept; the loop starts at the current trail count. With 2 trails and
// count 4, draw numbers 2 and 3 get new trails and the result is the first handle of trail 2.
// Length 2 makes 3 cells per trail.
int QMotionBlurContent::AddDrawHandles(int count)
{
    int first = -1;
    if (m_CellControl && count > static_cast<int>(m_Trails.size()))
        m_Trails.reserve(static_cast<size_t>(std::min(count, QCellControl::kMaxHandles)));
    for (int n = static_cast<int>(m_Trails.size()); n < count; ++n) {
        SetCellTrail(n, 2, 50, 2, true);
        if (const QMotionTrail* trail = Trail(n); trail && first < 0)
            first = m_CellControl->FindHandleById(trail->m_FirstHandleId);
        if (n >= static_cast<int>(m_Trails.size()))
            break;  // refused: no more can be made
    }
    return first;
}

// The old trail's handles go through RemoveHandleGroup, because a trail's group key is its draw
// number. Resetting the trail also clears its history and frame count.
void QMotionBlurContent::SetCellTrail(int drawNumber, int length, int fading, int delay, bool headFirst)
{
    if (!m_CellControl)
        return;
    if (drawNumber < 0 || drawNumber >= QCellControl::kMaxHandles) {
        ReportErrorF("不適切なアニメ・ハンドルが指定されています.");
        return;
    }
    if (drawNumber >= static_cast<int>(m_Trails.size()))
        m_Trails.resize(static_cast<size_t>(drawNumber) + 1);
    QMotionTrail& trail = m_Trails[static_cast<size_t>(drawNumber)];
    if (trail.m_FirstHandleId >= 0)
        m_CellControl->RemoveHandleGroup(drawNumber);
    trail = QMotionTrail{};
    // A trail holds at most as many cells as a cell control holds handles.
    const int count = std::clamp(length, 0, QCellControl::kMaxHandles - 1) + 1;
    const int first = m_CellControl->AddHandles(count, drawNumber);
    // When no handles can be made, the slot stays with id -1, so Trail treats it as empty.
    if (first < 0)
        return;
    trail.m_FirstHandleId = m_CellControl->GetHandleId(first);
    trail.m_Count = count;
    // A delay of 2 gives 3 frames between copies, and a negative delay gives 1. The value is held
    // in 64 bits so that INT_MAX + 1 fits.
    trail.m_Delay = static_cast<std::int64_t>(std::max(delay, 0)) + 1;
    trail.m_HeadFirst = headFirst;
    std::int64_t opacity = 255;
    // The head keeps 255 because each opacity is stored before the next one is scaled. With fading
    // 50 and 3 cells the opacities are 255, 127 and 63. A fading above 100 stays capped at 255; a
    // negative fading gives 0.
    for (int i = 0; i < count; ++i) {
        trail.m_Opacities.push_back(static_cast<int>(opacity));
        opacity = std::clamp<std::int64_t>(opacity * fading / 100, 0, 255);
    }
    // With 3 cells and a delay of 3 the history covers 9 frames.
    trail.m_RingSize = static_cast<std::int64_t>(count) * trail.m_Delay;
}

// Only the three animation-setting commands set the cell's alpha. Position, size, play, stop and
// pause leave the alpha as it is. Unknown types do nothing.
void QMotionBlurContent::Execute(int handle, const QMotionCommand& c, int opacity)
{
    QCellControl& cells = *m_CellControl;
    switch (c.m_Type) {
    case QMotionCommand::kSetAnime:
        cells.SetAnime(handle, c.m_Anime);
        cells.SetAlpha(handle, opacity);
        break;
    case QMotionCommand::kQueueAnime:
        cells.QueueAnime(handle, c.m_Anime);
        cells.SetAlpha(handle, opacity);
        break;
    case QMotionCommand::kStartAnime:
        cells.SetAnime(handle, c.m_Anime);
        cells.SetAlpha(handle, opacity);
        cells.PlayAnime(handle);
        break;
    case QMotionCommand::kPosition: cells.SetAnimePosition(handle, c.m_X, c.m_Y); break;
    case QMotionCommand::kSize: cells.SetDrawSize(handle, c.m_X, c.m_Y); break;
    case QMotionCommand::kClearSize: cells.ClearDrawSize(handle); break;
    case QMotionCommand::kPlay: cells.PlayAnime(handle); break;
    case QMotionCommand::kStop: cells.StopAnime(handle); break;
    case QMotionCommand::kPause: cells.PauseAnime(handle); break;
    default: break;
    }
}

// The head acts at full opacity at once. Entries are appended with the current frame, and frames
// only grow, so the history stays sorted; Replay's lower_bound depends on that.
void QMotionBlurContent::Enqueue(int drawNumber, const QMotionCommand& command)
{
    QMotionTrail* trail = Trail(drawNumber);
    const int head = trail ? CellHandle(*trail, 0) : -1;
    if (head < 0)
        return;
    Execute(head, command, 255);
    trail->m_History.emplace_back(trail->m_Frame, command);
}

// At frame 10 with a delay of 3, copy 1 replays the commands given at frame 7 and copy 2 those of
// frame 4, each group in the order given. A trail whose head handle cannot be found does not
// advance.
void QMotionBlurContent::Replay(QMotionTrail& trail)
{
    if (trail.m_FirstHandleId < 0 || CellHandle(trail, 0) < 0)
        return;
    // Copy i repeats what the head was given i x delay frames ago, in the order given.
    for (int i = 1; i < trail.m_Count; ++i) {
        const std::int64_t given = trail.m_Frame - static_cast<std::int64_t>(i) * trail.m_Delay;
        const auto from = std::lower_bound(trail.m_History.begin(), trail.m_History.end(), given,
                                           [](const auto& entry, std::int64_t frame) { return entry.first < frame; });
        for (auto it = from; it != trail.m_History.end() && it->first == given; ++it)
            Execute(CellHandle(trail, i), it->second, trail.m_Opacities[static_cast<size_t>(i)]);
    }
    // Entries at or below frame minus ring size are dropped. With a ring of 9 and the frame now
    // 11, everything given at frames up to 2 goes.
    ++trail.m_Frame;
    // Only the last ring-size frames are kept.
    while (!trail.m_History.empty() && trail.m_History.front().first <= trail.m_Frame - trail.m_RingSize)
        trail.m_History.pop_front();
}

// Each call moves every trail on by exactly one frame.
void QMotionBlurContent::Step()
{
    if (!m_CellControl)
        return;
    for (QMotionTrail& trail : m_Trails)
        Replay(trail);
}

// Each of these wraps the call as a command for Enqueue, so the head acts now and the copies
// follow. Position and size carry -1 as the animation.
void QMotionBlurContent::SetAnime(int n, int animation) { Enqueue(n, {QMotionCommand::kSetAnime, animation}); }
void QMotionBlurContent::QueueAnime(int n, int animation) { Enqueue(n, {QMotionCommand::kQueueAnime, animation}); }
void QMotionBlurContent::StartAnime(int n, int animation) { Enqueue(n, {QMotionCommand::kStartAnime, animation}); }
void QMotionBlurContent::SetCellPosition(int n, int x, int y) { Enqueue(n, {QMotionCommand::kPosition, -1, x, y}); }
void QMotionBlurContent::SetCellSize(int n, int width, int height) { Enqueue(n, {QMotionCommand::kSize, -1, width, height}); }
void QMotionBlurContent::ClearCellSize(int n) { Enqueue(n, {QMotionCommand::kClearSize}); }
void QMotionBlurContent::PlayAnime(int n) { Enqueue(n, {QMotionCommand::kPlay}); }
void QMotionBlurContent::StopAnime(int n) { Enqueue(n, {QMotionCommand::kStop}); }
void QMotionBlurContent::PauseAnime(int n) { Enqueue(n, {QMotionCommand::kPause}); }

// Only the head's animation is asked; the copies are not consulted.
bool QMotionBlurContent::IsAnimeRunning(int n)
{
    const QMotionTrail* trail = Trail(n);
    const int head = trail ? CellHandle(*trail, 0) : -1;
    return head >= 0 && m_CellControl->IsAnimeRunning(head);
}
