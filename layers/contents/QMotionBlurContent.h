#pragma once
// Kind 9 (".qmb"): animations with afterimages. Each draw number owns a trail: a head that
// follows the animation commands at once and copies that repeat them a fixed number of frames
// later, each fainter than the one before. The file holds pictures and animation programs;
// trails are made by the script ("@ANB") or by AddDrawHandles. A trail's handles form the
// handle group whose key is its draw number.
#include <cstdint>
#include <deque>
#include <vector>

#include "layers/contents/QCellContent.h"

struct QMotionCommand {
    enum Type : int {
        kSetAnime = 1,
        kQueueAnime,
        kStartAnime,
        kPosition,
        kSize,
        kClearSize,
        kPlay,
        kStop,
        kPause,
    };
    int m_Type = 0;
    int m_Anime = -1;
    int m_X = 0;  // position or size
    int m_Y = 0;
};

struct QMotionTrail {
    int m_FirstHandleId = -1;  // -1: no handles
    int m_Count = 0;           // cells, head included
    std::int64_t m_Delay = 1;  // frames from one copy to the next (a delay of INT_MAX + 1 too)
    bool m_HeadFirst = true;   // the head is the group's first handle, else its last
    std::vector<int> m_Opacities;
    std::int64_t m_RingSize = 0;  // frames of history: count x delay
    std::int64_t m_Frame = 0;
    // The commands of the last ring-size frames, by the frame they were given in.
    std::deque<std::pair<std::int64_t, QMotionCommand>> m_History;
};

class QMotionBlurContent : public QCellContent {
public:
    int Load(const std::string& fileName) override;
    void Step() override;

    // New trails (length 2, fading 50 %, delay 2, head first) up to count draw numbers; the
    // first handle made, -1 for none.
    int AddDrawHandles(int count) override;
    // A fresh trail: the old one's handles go with their animations and history. A negative
    // length or delay counts as 0.
    void SetCellTrail(int drawNumber, int length, int fading, int delay, bool headFirst) override;
    void SetAnime(int drawNumber, int animation) override;
    void QueueAnime(int drawNumber, int animation) override;
    void StartAnime(int drawNumber, int animation) override;
    void SetCellPosition(int drawNumber, int x, int y) override;
    void SetCellSize(int drawNumber, int width, int height) override;
    void ClearCellSize(int drawNumber) override;
    void PlayAnime(int drawNumber) override;
    void StopAnime(int drawNumber) override;
    void PauseAnime(int drawNumber) override;
    // The head's animation; false for a draw number without a trail.
    bool IsAnimeRunning(int drawNumber) override;

    const std::vector<QMotionTrail>& GetTrails() const { return m_Trails; }
    // The handle of cell i (0 the head) of a trail, -1 without handles.
    int CellHandle(const QMotionTrail& trail, int i) const;

private:
    QMotionTrail* Trail(int drawNumber);
    void Enqueue(int drawNumber, const QMotionCommand& command);
    void Execute(int handle, const QMotionCommand& command, int opacity);
    void Replay(QMotionTrail& trail);

    std::vector<QMotionTrail> m_Trails;
};
