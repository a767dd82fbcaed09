#pragma once
// CG motion: one large picture shown full-screen through a moving window. Each segment carries
// the visible source rectangle from a start to an end rectangle over its time, in one jump at
// the end (mode 0), linearly (mode 1) or from a start speed with constant acceleration
// (mode 2); the rectangle is stretched to the screen, so a changing size zooms.
#include <string>
#include <vector>

#include "foundation/types/Rect.h"
#include "graphics/surface/DIBSurface32.h"

class QSerialize;

struct QCgMotionSegment {
    enum Mode { kJump = 0, kLinear = 1, kAccelerated = 2 };

    // Saved, in this order.
    int Mode = -1;
    int EndTime = 0;  // the segment's duration, milliseconds
    RECT StartPos;
    RECT EndPos;
    int StartSpeed = 0;  // pixels per second (mode 2)

    // The mode-2 coefficients are computed on the next use.
    bool NeedsInit = true;
    double Velocity[4] = {};      // pixels per second, per rectangle value
    double Acceleration[4] = {};

    // The rectangle at t milliseconds into the segment. A time of 0 or less gives the end
    // rectangle; a mode outside 0-2 the start rectangle.
    RECT Compute(int t);
};

class QCgMotion {
public:
    QCgMotion() { End(); }

    // "@LPG": the picture; a picture that cannot be loaded empties the name.
    void LoadPicture(const std::string& file);
    // "@LPA": appends a segment.
    void AddSegment(int mode, int time, const RECT& start, const RECT& end, int speed);
    // Prepared and playable: segments and a picture with pixels.
    bool IsActive() const;
    // The source rectangle at elapsed milliseconds since the start: true while a segment runs;
    // false once the last end time is reached (out is then the last end rectangle).
    bool Step(RECT& out, int elapsed);
    // Forgets the segments, the name and the picture's pixels.
    void End();

    const CDIBSurface32& GetPicture() const { return m_Picture; }
    int GetSegmentCount() const { return static_cast<int>(m_Segments.size()); }

    // Groups "PAN" and "PIF", written or read as the archive's mode says; Save is this, and
    // Load also rebuilds the end times and reloads the picture.
    void Exchange(QSerialize& archive);
    void Save(QSerialize& archive);
    void Load(QSerialize& archive);
    // Reads the groups into a fresh motion without loading its picture; a segment count that
    // is no motion marks the store damaged.
    static void CheckSaved(QSerialize& archive);

    // Saved.
    std::string m_InterCG;
    std::vector<int> m_OffsetTime;  // cumulative end time of each segment, milliseconds

private:
    void UpdateActive();

    bool m_Active = false;
    std::vector<QCgMotionSegment> m_Segments;
    CDIBSurface32 m_Picture;
};
