/*
 * Moves a set of particles around a screen point, each shown on its own draw handle (firstHandle
 * plus its index). Start seeds every particle with two random numbers and starts its handle. Each
 * Step moves every particle along its radius and angle, repositions its handle, and stops the
 * handle once the particle leaves its range. Init must come first. With a null layer the particles
 * still move, but nothing is drawn.
 */
#include "blockgame/play/QHitParticles.h"

#include <cmath>

#include "blockgame/links/BlockLayer.h"
#include "blockgame/play/Angles.h"
#include "foundation/services/RandomHolder.h"
#include "foundation/services/ScreenSize.h"

namespace {

std::uint32_t NextRandom()
{
    QRandomHolder* random = GetRandomHolder();
    // With no random holder, both numbers are 0. Every particle then starts alike: imploding at
    // radius d + 1 and angle 0, or exploding at angle 0 with step 15.
    return random ? random->Next() : 0;
}

// The distance from (x, y) to the farther screen corner of its quadrant, truncated. dx and dy
// are never negative and below 2^31 + 4096 for any point: their squares' sum fits unsigned 64
// bits (not signed: two of 2^62 pass it).
int FarthestDistance(int x, int y)
{
    const QScreenSize screen = GetScreenSize();
    // If x is at or left of the screen's middle, dx is the distance to the right edge, otherwise x
    // itself; dy works the same way. On a 640 x 480 screen, (100, 400) gives dx 540, dy 400 and d
    // 672.
    const std::uint64_t dx =
        static_cast<std::uint64_t>(screen.width / 2 >= x ? std::int64_t{screen.width} - x : std::int64_t{x});
    const std::uint64_t dy =
        static_cast<std::uint64_t>(screen.height / 2 >= y ? std::int64_t{screen.height} - y : std::int64_t{y});
    const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    return d > 1e9 ? 1000000000 : static_cast<int>(d);
}

} // namespace

void QHitParticle::UpdateOffsets()
{
    offsetX = static_cast<int>(static_cast<std::int64_t>(r) * CosAt(angle) / 65536);
    // cos(angle - 128) equals sin(angle), so the offsets are r·cos and r·sin, scaled back from the
    // table's 65536.
    offsetY = static_cast<int>(static_cast<std::int64_t>(r) * CosAt(angle - 128) / 65536);
}

void QHitParticle::StartImploding(int x, int y, std::uint32_t random1, std::uint32_t random2)
{
    centreX = x;
    centreY = y;
    const int d = FarthestDistance(x, y);
    // The start radius is just past the far corner, plus a random extra below d / 20. With d 672
    // the spread is 33, so r is 673..705. Below d = 20 the spread is 0 and r is d + 1.
    const std::uint32_t spread = static_cast<std::uint32_t>(d / 20);
    const int f = spread != 0 ? static_cast<int>(random1 % spread) : 0;
    r = d + 1 + f;
    maxRadius = r;
    angle = static_cast<int>(random2 % 512);
    // The radius shrinks while the angle turns, so the particle spirals inward.
    dr = -4;
    da = 4;
    alive = true;
    UpdateOffsets();
}

void QHitParticle::StartExploding(int x, int y, std::uint32_t random1, std::uint32_t random2)
{
    centreX = x;
    centreY = y;
    maxRadius = FarthestDistance(x, y) + 1;
    r = 0;
    angle = static_cast<int>(random1 % 512);
    da = 0;
    // An exploding particle goes straight out (da 0) at 15..24 pixels a frame. It dies once it
    // passes the far corner.
    dr = static_cast<int>(random2 % 10) + 15;
    alive = true;
    UpdateOffsets();
}

void QHitParticle::Step()
{
    // An inward step also loses r / 50, so it is faster far out: at r 700 it drops by 4 + 14 = 18.
    if (dr <= 0)
        r = r + dr - r / 50;
    else
        r = r + dr;
    // Only Start sets alive true, so a dead particle stays dead even when later steps bring r back
    // into range.
    if (r < 0 || r > maxRadius) {
        r = 0;
        alive = false;
    }
    angle = WrapAngle(angle + da + 512);
    UpdateOffsets();
}

void QHitParticles::Init(IBlockLayer* layer, int firstHandle, int animation, int count, int opacity)
{
    m_Layer = layer;
    m_FirstHandle = firstHandle;
    m_Animation = animation;
    m_Count = count;
    m_Opacity = opacity;
    m_AnyAlive = false;
    // A negative count gives no particles, and every loop runs over the vector, not m_Count.
    m_Particles.assign(static_cast<std::size_t>(count > 0 ? count : 0), QHitParticle{});
}

void QHitParticles::Start(int mode, int x, int y)
{
    for (std::size_t i = 0; i < m_Particles.size(); ++i) {
        QHitParticle& p = m_Particles[i];
        const std::uint32_t a = NextRandom();
        const std::uint32_t b = NextRandom();
        if (mode == 0)
            p.StartImploding(x, y, a, b);
        else
            p.StartExploding(x, y, a, b);
        if (!m_Layer)
            continue;
        const int handle = m_FirstHandle + static_cast<int>(i);
        m_Layer->SetAnime(handle, m_Animation);
        m_Layer->SetCellPosition(handle, p.centreX + p.offsetX, p.centreY + p.offsetY);
        m_Layer->SetCellAlpha(handle, m_Opacity);
        m_Layer->PlayAnime(handle);
    }
    // True whenever there are particles, even before any Step has run.
    m_AnyAlive = !m_Particles.empty();
}

void QHitParticles::Step()
{
    m_AnyAlive = false;
    for (std::size_t i = 0; i < m_Particles.size(); ++i) {
        QHitParticle& p = m_Particles[i];
        p.Step();
        const int handle = m_FirstHandle + static_cast<int>(i);
        if (m_Layer) {
            if (!p.alive)
                m_Layer->SetAnime(handle, -1);
            m_Layer->SetCellPosition(handle, p.centreX + p.offsetX, p.centreY + p.offsetY);
        }
        m_AnyAlive = m_AnyAlive || p.alive;
    }
}
