// One ball step of the block game: motion in 16.16 fixed point, the collision test at each new
// whole-pixel position against the racket, the walls and the block cells, reflection, steering
// away from near-vertical and near-horizontal paths, and the blocks the probes break.
#include "blockgame/QBlockSDKGameObject.h"

#include "blockgame/links/BlockHost.h"
#include "blockgame/links/BlockLayer.h"
#include "blockgame/links/BlockSound.h"
#include "blockgame/play/Angles.h"

#include <algorithm>

namespace {

// Eight probes, matching the eight offsets that SetBallSize fills into m_ProbeX and m_ProbeY.
constexpr int kProbeCount = 8;
constexpr int kStatusNone = 0;
// A probe gets kStatusCell whenever GetCell is nonzero, so off-grid codes (kCellOutside,
// kCellBelow) count as cells too.
constexpr int kStatusCell = 1;
// Set after the cell test, so a probe inside the racket counts only as a racket probe, whatever
// cell lies under it.
constexpr int kStatusRacket = 10;

// A boost of any size or sign leaves the speed between the stage's minimum and the maximum,
// so even a penetrating ball (which does not decay) never stops or runs backwards.
int Boosted(int speed, int boost, int minimum, int maximum)
{
    // The sum is widened to long long so that speed plus boost cannot overflow int before the
    // clamp; for example, 30000 + 10000 with a maximum of 32000 gives 32000.
    const long long boosted = static_cast<long long>(speed) + boost;
    return static_cast<int>(std::clamp<long long>(boosted, minimum, maximum));
}

// Folds any angle into 32..224 inclusive: 0..31 and 385..511 give 32, 225..384 give 224, and
// 32..224 stay as they are; for example, 300 becomes 224 and 400 becomes 32.
int ClampAngleUpwards(int angle)
{
    if (angle < 32 || angle > 384)
        return 32;
    if (angle > 224)
        return 224;
    return angle;
}

} // namespace

// The probe order matters elsewhere: 0 top centre, 1 bottom centre, 2 left middle, 3 right middle,
// then inner points 4 upper-left, 5 lower-right, 6 lower-left, 7 upper-right. MoveBall groups them
// by side, and HitCell ends the ball only through probe 0. For a 16 x 16 ball they are (8,0),
// (8,16), (0,8), (16,8), (5,5), (12,12), (5,12), (12,5).
void QBlockSDKGameObject::SetBallSize(int w, int h)
{
    m_BallWidth = w;
    m_BallHeight = h;
    m_ProbeX = {w / 2, w / 2, 0, w, w / 4 + 1, 3 * w / 4, w / 4 + 1, 3 * w / 4};
    m_ProbeY = {0, h, h / 2, h / 2, h / 4 + 1, 3 * h / 4, 3 * h / 4, h / 4 + 1};
}

// Several sub-steps per frame (15 after ResetPlay), each under one pixel, so the per-pixel
// collision test cannot jump over a cell.
void QBlockSDKGameObject::StepBall()
{
    for (int i = 0; i < m_StepsPerFrame; ++i)
        MoveBall();
}

void QBlockSDKGameObject::MoveBall()
{
    Ball& ball = m_Ball;
    // A normal ball loses 1/m_DecayDivisor of its speed each sub-step: 32000 with divisor 500
    // loses 64, giving 31936. The speed never falls below m_MinSpeed.
    if (!ball.penetrating) {
        ball.speed -= ball.speed / m_DecayDivisor;
        if (ball.speed < m_MinSpeed)
            ball.speed = m_MinSpeed;
    }
    // At most 256 x 125 x 199 before the division: 32 bits hold it, and a step is below one
    // whole pixel on each axis.
    const int load = m_Host.GetLoadPercent();
    // Each factor is divided before the multiply to keep the product small. A speed below 256
    // gives s = 0 and the ball does not move; 23000 gives s = 89.
    const int s = ball.speed / 256;
    ball.x += (CosAt(ball.angle) / 256) * s * load / 100;
    ball.y += -(CosAt(ball.angle - 128) / 256) * s * load / 100;

    // The arithmetic shift rounds down, so a position just left of or above the stage gives -1,
    // not 0.
    const int X = ball.x >> 16;
    const int Y = ball.y >> 16;
    // Collisions are tested only when the whole-pixel position changes; lastX and lastY are
    // updated only here.
    if (X == ball.lastX && Y == ball.lastY)
        return;
    ball.lastX = X;
    ball.lastY = Y;

    std::array<int, kProbeCount> column{}, row{}, status{};
    bool racketHit = false;
    bool centreHit = false;
    int side = 0;
    for (int i = 0; i < kProbeCount; ++i) {
        const int px = X + m_ProbeX[i];
        const int py = Y + m_ProbeY[i];
        // Adding one cell before dividing makes coordinates from -cellWidth to -1 give column -1
        // rather than the 0 that plain truncation would give; with 20-pixel cells, px -5 gives -1
        // and px 25 gives 1.
        column[i] = (px + m_CellWidth) / m_CellWidth - 1;
        row[i] = (py + m_CellHeight) / m_CellHeight - 1;
        status[i] = GetCell(column[i], row[i]) != 0 ? kStatusCell : kStatusNone;
        const QBlockRacket& r = m_Racket;
        // The racket rectangle is half-open on the right and bottom. Every probe inside it
        // restarts the racket animation.
        if (r.left <= px && px < r.right && r.top <= py && py < r.bottom) {
            status[i] = kStatusRacket;
            if (m_RacketLayer)
                m_RacketLayer->StartAnime(0, 1);
            racketHit = true;
            // The centre zone is measured with the ball's width, not the racket's: for a racket
            // spanning 100..180 and a 16-pixel ball, only probe 1 with px in 137..143 counts.
            const int m = (r.left + r.right) / 2;
            const int w5 = m_BallWidth / 5;
            if (i == 1 && m_PenetrationEnabled && m - w5 <= px && px <= m + w5)
                centreHit = true;
            // The end zones are two thirds of the ball width from each racket edge; a later
            // probe's side overwrites an earlier one.
            const int zone = 2 * m_BallWidth / 3;
            if (r.left <= px && px < r.left + zone)
                side = -1;
            else if (r.right - zone <= px && px < r.right)
                side = 1;
        }
    }
    // Any racket touch sets penetration to whether this step hit the centre, so an off-centre
    // touch ends penetration and a centre touch also restores full speed.
    if (racketHit) {
        ball.penetrating = centreHit;
        if (centreHit)
            ball.speed = m_MaxSpeed;
    }

    bool racketBounce = false;
    // Racket probes bounce the ball only for angles above 256. Otherwise their racket status is
    // skipped by the cell loop, and no reflection happens.
    if (ball.angle > 256) {
        for (int i = 0; i < kProbeCount; ++i)
            racketBounce = racketBounce || status[i] == kStatusRacket;
    }
    if (racketBounce) {
        // The order is: mirror by negation, nudge 16 against the racket's motion, turn 128 for an
        // end-zone hit, and finally clamp with ClampAngleUpwards. The speed boost applies only
        // while the racket is moving.
        int angle = WrapAngle(-ball.angle);
        if (m_Racket.motion > 0)
            angle -= 16;
        else if (m_Racket.motion < 0)
            angle += 16;
        if (side == 1)
            angle -= 128;
        else if (side == -1)
            angle += 128;
        if (m_Racket.motion != 0)
            ball.speed = Boosted(ball.speed, m_RacketBoost, m_MinSpeed, m_MaxSpeed);
        ball.angle = ClampAngleUpwards(angle);
        m_Sound.PlayEffect(1);
    } else {
        // Off-grid cells, and cells below the grid while invincible, act as walls. A solid grid
        // cell reflects only a non-penetrating ball. Cells below the grid otherwise reflect
        // nothing and are left to HitCell.
        std::array<bool, kProbeCount> hit{};
        bool wall = false;
        for (int i = 0; i < kProbeCount; ++i) {
            if (status[i] != kStatusCell)
                continue;
            const int code = GetCell(column[i], row[i]);
            if (code == kCellOutside || (code == kCellBelow && m_Invincible)) {
                hit[i] = true;
                wall = true;
            } else if (IsSolidCell(column[i], row[i]) && !ball.penetrating) {
                hit[i] = true;
            }
        }
        // A side counts only when the angle points into it: top for angles up to 256, bottom from
        // 256, left for 128..384, right for up to 128 or from 384.
        const int a = ball.angle;
        bool top = (hit[0] || hit[4] || hit[7]) && !(a > 256);
        bool bottom = (hit[1] || hit[5] || hit[6]) && !(a < 256);
        bool left = (hit[2] || hit[4] || hit[6]) && !(a < 128 || a > 384);
        bool right = (hit[3] || hit[5] || hit[7]) && !(128 < a && a < 384);
        if (top && bottom) {
            // Kept for completeness, but it never runs: top and bottom together need angle 256,
            // left and right together 128 or 384.
            if (left && right) {
                if (column[0] <= m_Columns / 2)
                    right = false;
                else
                    left = false;
                if (row[0] <= m_Rows / 2)
                    bottom = false;
                else
                    top = false;
            } else {
                top = false;
                bottom = false;
            }
        }
        // Opposite sideways hits cancel, leaving only the top or bottom reflection.
        if (left && right)
            left = right = false;

        // The new angle is k * 128 minus the old one: k = 0 mirrors top or bottom hits, k = 2
        // mirrors side hits (angle 200 hitting the left side becomes 56), and k = 1 or 3 handle
        // corners.
        int k = -1;
        if (top)
            k = left ? 1 : right ? 3 : 0;
        else if (bottom)
            k = left ? 3 : right ? 1 : 0;
        else if (left || right)
            k = 2;
        if (k >= 0) {
            ball.angle = WrapAngle(k * 128 - ball.angle);
            // After a wall reflection, angles in 225..287 move up by 10, and those below 32 or
            // above 480 move down by 10.
            if (wall) {
                if (224 < ball.angle && ball.angle < 288)
                    ball.angle += 10;
                else if (ball.angle < 32 || ball.angle > 480)
                    ball.angle = WrapAngle(ball.angle - 10);
            }
        }
    }

    // Steering: no path near straight up or down, none near horizontal.
    int& angle = ball.angle;
    // Angles 121..135 snap to 112 or 144 and angles 377..391 to 400 or 368, depending on the stage
    // half. Angles within 8 of 0 or 256 are then pushed 8 away; for example, 130 in the left half
    // becomes 112.
    const bool leftHalf = X <= m_StageWidth / 2;
    if (120 < angle && angle < 136)
        angle = leftHalf ? 112 : 144;
    else if (376 < angle && angle < 392)
        angle = leftHalf ? 400 : 368;
    if ((0 <= angle && angle < 8) || (256 <= angle && angle < 264))
        angle += 8;
    else if ((504 <= angle && angle < 512) || (248 <= angle && angle < 256))
        angle -= 8;

    // Side walls: the first probe outside the columns decides.
    for (int i = 0; i < kProbeCount; ++i) {
        // The loop stops at the first out-of-range probe whether or not it reflected. A reflection
        // happens only when the angle heads towards that wall.
        if (column[i] >= 0 && column[i] < m_Columns)
            continue;
        if ((column[i] < 0 && 128 < angle && angle < 384) || (column[i] >= m_Columns && (angle < 128 || angle > 384)))
            angle = WrapAngle(256 - angle);
        break;
    }

    // Every probe, including racket ones, reports its cell. A block covered by two probes breaks
    // once, because the first HitCell sets it to 0.
    for (int i = 0; i < kProbeCount; ++i)
        HitCell(i, column[i], row[i]);
}

void QBlockSDKGameObject::HitCell(int probe, int column, int row)
{
    // After a miss, no further cells break until TakeMiss resets the ball.
    if (!m_Ball.alive)
        return;
    const int code = GetCell(column, row);
    if (code == 0 || code == kCellOutside)
        return;
    // A cell below the grid ends the ball only when probe 0, the top centre, reaches it; other
    // probes there do nothing.
    if (code == kCellBelow) {
        if (probe == 0) {
            m_Ball.alive = false;
            m_Miss = true;
        }
        return;
    }

    // A free slot (opacity -1) is taken first. When all are busy, the slot with the lowest opacity
    // is reused, and among equals the lowest index wins.
    int slot = -1;
    for (int i = 0; i < kFadeSlots && slot < 0; ++i) {
        if (m_Fades[static_cast<std::size_t>(i)].opacity == -1)
            slot = i;
    }
    if (slot < 0) {
        slot = 0;
        for (int i = 1; i < kFadeSlots; ++i) {
            if (m_Fades[static_cast<std::size_t>(i)].opacity < m_Fades[static_cast<std::size_t>(slot)].opacity)
                slot = i;
        }
    }
    m_Fades[static_cast<std::size_t>(slot)] = FadeSlot{255, column, row};
    const RECT cell{column * m_CellWidth, row * m_CellHeight, (column + 1) * m_CellWidth, (row + 1) * m_CellHeight};
    if (m_BlockLayer) {
        // Slot i uses handle i + 2 on the block layer, the numbering StepBreakFades also uses. The
        // cell's image is copied to that handle before it is erased from picture 0.
        m_BlockLayer->CopyPictureRect(1, &cell, slot + 2, 0, 0);
        m_BlockLayer->StartAnime(slot + 2, slot + 2);
        m_BlockLayer->SetCellPosition(slot + 2, cell.left, cell.top);
        m_BlockLayer->FillPictureRect(0, cell.left, cell.top, cell.right, cell.bottom, 0);
    }
    m_Sound.PlayEffect(0);

    // A solid block (bit 0) speeds the ball up, unless it is penetrating.
    if ((code & 1) != 0 && !m_Ball.penetrating)
        m_Ball.speed = Boosted(m_Ball.speed, m_BlockBoost, m_MinSpeed, m_MaxSpeed);
    if ((code & 2) != 0) {
        ++m_Broken;
        // The product is 64-bit, and a zero total never clears. For example, with a total of 50
        // and 80 percent, the 40th counted block sets m_Clear.
        if (m_Total > 0 && std::int64_t{m_Broken} * 100 / m_Total >= m_ClearPercent)
            m_Clear = true;
    }
    // The cell is emptied so that later probes and steps see 0.
    SetCell(column, row, 0);
}

void QBlockSDKGameObject::StepBreakFades()
{
    for (int i = 0; i < kFadeSlots; ++i) {
        FadeSlot& slot = m_Fades[static_cast<std::size_t>(i)];
        // Opacity shows as 255, 240, ... 15 over 17 frames and reaches exactly 0; the next frame
        // stops the handle and frees the slot.
        if (slot.opacity == 0) {
            if (m_BlockLayer)
                m_BlockLayer->StartAnime(i + 2, -1);
            slot.opacity = -1;
        } else if (slot.opacity > 0) {
            if (m_BlockLayer)
                m_BlockLayer->SetCellAlpha(i + 2, slot.opacity);
            slot.opacity -= 15;
        }
    }
}

void QBlockSDKGameObject::GetBallScreenPos(int* x, int* y, bool* penetrating) const
{
    *x = (m_Ball.x >> 16) + m_StageX;
    *y = (m_Ball.y >> 16) + m_StageY;
    *penetrating = m_Ball.penetrating;
}

// The miss is read once, and a miss replaces the ball with a default Ball, which is alive at full
// speed.
bool QBlockSDKGameObject::TakeMiss()
{
    const bool miss = m_Miss;
    m_Miss = false;
    if (miss)
        m_Ball = Ball{};
    return miss;
}

void QBlockSDKGameObject::PlaceBallOnRacket(int centreX, int racketScreenTop, bool penetrating)
{
    // Multiplications, not shifts: the positions may be negative.
    m_Ball.x = (centreX - m_BallWidth / 2) * 65536;
    // The ball's top edge is placed one ball height above the racket top, converted from screen to
    // stage coordinates. For centreX 320 and a 16-pixel ball, x becomes 312 * 65536.
    m_Ball.y = (racketScreenTop - m_BallHeight - m_StageY) * 65536;
    m_Ball.penetrating = penetrating;
}

void QBlockSDKGameObject::ShowTrailHandles()
{
    // Handles 0, 1, 2 show the trail entries 0, 2 and 4 (the oldest first).
    for (int h = 0; h < 3; ++h) {
        const TrailEntry& entry = m_Trail[static_cast<std::size_t>(h * 2)];
        bool& shown = m_TrailShown[static_cast<std::size_t>(h)];
        // The animation restarts only when the penetrating state changes, not every frame.
        if (m_BallLayer && shown != entry.penetrating)
            m_BallLayer->StartAnime(h, entry.penetrating ? 1 : 0);
        shown = entry.penetrating;
        if (m_BallLayer)
            m_BallLayer->SetCellPosition(h, entry.x, entry.y);
    }
}

void QBlockSDKGameObject::ResetBallTrail(int x, int y, bool penetrating)
{
    // Every entry is filled so that no handle trails from an old position.
    m_Trail.fill(TrailEntry{x, y, penetrating});
    ShowTrailHandles();
}

void QBlockSDKGameObject::UpdateBallTrail(int x, int y, bool penetrating)
{
    // Entries move one place towards the front, so entry 0 is four updates older than the newest,
    // at the back.
    for (std::size_t i = 0; i + 1 < m_Trail.size(); ++i)
        m_Trail[i] = m_Trail[i + 1];
    m_Trail.back() = TrailEntry{x, y, penetrating};
    ShowTrailHandles();
}
