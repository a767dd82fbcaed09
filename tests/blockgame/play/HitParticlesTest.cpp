/*
 * Tests the hit particles with a random source that alternates between 7 and 100. In the imploding
 * mode, each particle starts just past the farther stage corner, spirals in by a shrinking step
 * and eventually dies. Start points far enough away that their squared distances pass 2^63 must
 * still give large radii. In another mode, radii grow outward from 0.
 */
#include "blockgame/PlayFixture.h"

#include <climits>
#include <utility>

#include "foundation/runtime/CosTable.h"
#include "foundation/services/RandomHolder.h"

namespace {

// Hands out 7, 100, 7, 100, ...
class CAlternatingRandom : public QRandomHolder {
public:
    // Installs itself as the random source and keeps the one it replaced. The destructor puts that
    // one back, so the override lasts only as long as the object's scope.
    CAlternatingRandom() : m_Previous(SetRandomHolder(this)) {}
    ~CAlternatingRandom() override { SetRandomHolder(m_Previous); }
    std::uint32_t Next() override { return (m_Count++ % 2) ? 100 : 7; }

private:
    QRandomHolder* m_Previous;
    int m_Count = 0;
};

using HitParticlesTest = BlockGameTest;

TEST_F(HitParticlesTest, ImplodingParticlesSpiralInAndAllDie)
{
    CAlternatingRandom random;
    QHitParticles particles;
    // The log checks below show particle cell 9, the last of ten, set up with alpha 128.
    particles.Init(&m_Layers.Layer(4), 0, 0, 10, 128);
    particles.Start(0, 320, 240);
    // The farther corner is 400 away: radius 400 + 1 + 7 mod 20, angle 100.
    const QHitParticle& first = particles.GetParticles()[0];
    EXPECT_EQ(first.r, 408);
    EXPECT_EQ(first.maxRadius, 408);
    EXPECT_EQ(first.angle, 100);
    EXPECT_EQ(first.offsetX, static_cast<int>(408LL * CosTable[100] / 65536));
    EXPECT_TRUE(Logged("L4 SetAnime 9,0"));
    EXPECT_TRUE(Logged("L4 SetCellAlpha 9,128"));
    EXPECT_TRUE(Logged("L4 PlayAnime 9"));

    int frames = 0;
    for (; frames < 1000 && particles.IsAnyAlive(); ++frames) {
        const int before = first.r;
        particles.Step();
        if (first.alive) {
            // Each step takes 4 plus a fiftieth of the radius: 408 becomes 408 - 4 - 8 = 396.
            EXPECT_EQ(first.r, before - 4 - before / 50);
        }
    }
    // All particles die in under 1000 frames. Afterwards cell 0's animation is set to -1 and its
    // offset is back at 0.
    EXPECT_LT(frames, 1000);
    EXPECT_TRUE(Logged("L4 SetAnime 0,-1"));
    EXPECT_EQ(first.offsetX, 0);
}

TEST_F(HitParticlesTest, FarPointsNeedNoMoreThanSixtyFourBits)
{
    CAlternatingRandom random;
    QHitParticles particles;
    // No layer is given here; only the radius arithmetic is exercised.
    particles.Init(nullptr, 0, 0, 3, 128);
    // The squares of the farthest points sum past 2^63.
    for (const auto& [x, y] : {std::pair{2000000000, -2000000000}, std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, INT_MIN}}) {
        particles.Start(0, x, y);
        EXPECT_GT(particles.GetParticles()[0].r, 1000000);
        particles.Step();
    }
    particles.Start(1, 100, 100);
    const QHitParticle& p = particles.GetParticles()[0];
    // In mode 1 the radius starts at 0 and grows by dr, which is 15 here, so one step reaches 15.
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.dr, 100 % 10 + 15);
    particles.Step();
    EXPECT_EQ(p.r, 15);
}

} // namespace
