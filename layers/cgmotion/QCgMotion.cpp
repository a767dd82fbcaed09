/*
 * Runs the CG motion's timeline. AddSegment appends a segment together with its cumulative end
 * time. Step finds the segment that is running at a given elapsed time and passes Compute the time
 * measured from that segment's start. Compute then interpolates the segment's rectangle by its
 * mode. UpdateActive only ever sets m_Active, and End clears it. IsActive also requires the
 * picture to have pixels, so a motion whose picture failed to load does not play.
 */
#include "layers/cgmotion/QCgMotion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Treats left, top, right and bottom as four consecutive ints at indexes 0 to 3. Indexes 0-1 are
// the top-left corner and 2-3 the bottom-right, which the mode-2 code relies on.
int* Values(RECT& r) { return &r.left; }

// Adds in 64 bits and clamps, so INT_MAX - 5 plus 10 gives INT_MAX instead of wrapping.
int SaturatedSum(int a, int b)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT_MIN, INT_MAX));
}

}  // namespace

RECT QCgMotionSegment::Compute(int t)
{
    const int total = EndTime;
    // A duration of 0 or less returns the end rectangle, which also keeps the divisions below from
    // dividing by zero.
    if (total <= 0)
        return EndPos;
    // Times past the duration are capped, so any later time gives exactly the end rectangle.
    t = std::min(t, total);
    RECT out;
    const int* start = &StartPos.left;
    const int* end = &EndPos.left;
    int* value = Values(out);
    switch (Mode) {
    case kJump:
        return t < total ? StartPos : EndPos;
    case kLinear:
        // The product is taken in 64 bits before dividing. Example: start 0, end 100, t 250, total
        // 1000 gives 100*250/1000 = 25.
        for (int i = 0; i < 4; ++i)
            value[i] = static_cast<int>(start[i] + (std::int64_t{end[i]} - start[i]) * t / total);
        return out;
    case kAccelerated: {
        // The coefficients are computed once per segment; loading sets NeedsInit again so they are
        // rebuilt.
        if (NeedsInit) {
            double diff[4];
            for (int i = 0; i < 4; ++i)
                diff[i] = static_cast<double>(end[i]) - start[i];
            const double l1 = std::sqrt(diff[0] * diff[0] + diff[1] * diff[1]);
            const double l2 = std::sqrt(diff[2] * diff[2] + diff[3] * diff[3]);
            const bool topLeftMoves = diff[0] != 0 || diff[1] != 0;
            const bool bottomRightMoves = diff[2] != 0 || diff[3] != 0;
            for (int i = 0; i < 4; ++i) {
                double v = 0;
                // StartSpeed is split along the moving corner's direction. When the top-left
                // moves, both corners scale by its length l1; when only the bottom-right moves, by
                // l2. Still values get 0. Example: a top-left move of (300, 400) has l1 500, so
                // speed 100 gives velocities 60 and 80.
                if (topLeftMoves && (bottomRightMoves || i < 2))
                    v = diff[i] * StartSpeed / l1;
                else if (!topLeftMoves && bottomRightMoves && i >= 2)
                    v = diff[i] * StartSpeed / l2;
                Velocity[i] = v;
            }
            // Acceleration is chosen so that v*T + a*T² equals the full move at the end. Example:
            // diff 300, T 1 s, v 60 gives a 240, and at s = 1 the move is 240 + 60 = 300.
            const double seconds = total * 0.001;
            for (int i = 0; i < 4; ++i)
                Acceleration[i] = (diff[i] / seconds - Velocity[i]) / seconds;
            NeedsInit = false;
        }
        const double s = t * 0.001;
        for (int i = 0; i < 4; ++i) {
            const double moved = std::trunc(s * (s * Acceleration[i] + Velocity[i]));
            value[i] = static_cast<int>(std::clamp(start[i] + moved, double{INT_MIN}, double{INT_MAX}));
        }
        return out;
    }
    default:
        // An unknown mode shows the start rectangle.
        return StartPos;
    }
}

void QCgMotion::UpdateActive()
{
    if (!m_Segments.empty() && !m_InterCG.empty())
        m_Active = true;
}

void QCgMotion::LoadPicture(const std::string& file)
{
    m_InterCG = file;
    // A failed load or a picture without pixels clears the name, so UpdateActive will not activate
    // the motion.
    if (m_Picture.Load(file, false) != 0 || !m_Picture.GetImpl()->GetPixels()) {
        m_Picture.Release();
        m_InterCG.clear();
    }
    UpdateActive();
}

void QCgMotion::AddSegment(int mode, int time, const RECT& start, const RECT& end, int speed)
{
    QCgMotionSegment segment;
    segment.Mode = mode;
    segment.EndTime = time;
    segment.StartPos = start;
    segment.EndPos = end;
    segment.StartSpeed = speed;
    m_Segments.push_back(segment);
    // Keeps the end times cumulative: durations 500 and 300 give 500 and 800.
    m_OffsetTime.push_back(m_OffsetTime.empty() ? time : SaturatedSum(m_OffsetTime.back(), time));
    UpdateActive();
}

bool QCgMotion::IsActive() const
{
    return m_Active && !m_Segments.empty() && m_Picture.GetImpl()->GetPixels() != nullptr;
}

bool QCgMotion::Step(RECT& out, int elapsed)
{
    const size_t count = std::min(m_Segments.size(), m_OffsetTime.size());
    for (size_t i = 0; i < count; ++i) {
        // Takes the first segment whose cumulative end exceeds elapsed. With ends 500 and 800 and
        // elapsed 600, this is segment 1 with begin 500, so Compute gets 100.
        if (m_OffsetTime[i] > elapsed) {
            const int begin = i == 0 ? 0 : m_OffsetTime[i - 1];
            out = m_Segments[i].Compute(static_cast<int>(
                std::clamp<std::int64_t>(std::int64_t{elapsed} - begin, INT_MIN, INT_MAX)));
            return true;
        }
    }
    // With no segments, out is left untouched.
    if (count > 0)
        out = m_Segments[count - 1].EndPos;
    return false;
}

void QCgMotion::End()
{
    m_Segments.clear();
    m_OffsetTime.clear();
    m_InterCG.clear();
    m_Picture.Release();
    m_Active = false;
}
