// Properties of the routines that draw their pieces in place, on real surfaces with
// the opaque blit: every target pixel shows the old picture or the new picture at the
// same place, nothing lands outside the picture's area, and deterministic reveals only
// grow with the phase.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/SpiralOrder.h"
#include "graphics/transitions/TransitionEffectTable.h"

namespace {

constexpr int kPictureW = 37, kPictureH = 23;  // odd sizes: every family cuts its last pieces
constexpr int kTargetW = 45, kTargetH = 30;
constexpr int kX = 3, kY = 2;

uint32_t NewAt(int x, int y) { return 0x80000000u | static_cast<uint32_t>(y * 256 + x); }
uint32_t OldAt(int x, int y) { return 0x01000000u | static_cast<uint32_t>(y * 256 + x); }

class InPlaceTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, picture.Create(kPictureW, kPictureH, 0));
        for (int y = 0; y < kPictureH; ++y)
            for (int x = 0; x < kPictureW; ++x)
                picture.GetImpl()->GetLine(y)[x] = NewAt(x, y);
        ASSERT_EQ(0, target.Create(kTargetW, kTargetH, 0));
    }

    // Runs the routine over a fresh old picture; returns, per target pixel, whether it is new.
    std::vector<bool> Reveal(int phase)
    {
        for (int y = 0; y < kTargetH; ++y)
            for (int x = 0; x < kTargetW; ++x)
                target.GetImpl()->GetLine(y)[x] = OldAt(x, y);
        TransitionEffectTable().Get(GetParam())(&target, &picture, kX, kY, phase, 0, 255, nullptr);
        std::vector<bool> shown;
        for (int y = 0; y < kTargetH; ++y)
            for (int x = 0; x < kTargetW; ++x) {
                const uint32_t p = target.GetImpl()->GetLine(y)[x];
                const bool inPicture = x >= kX && x < kX + kPictureW && y >= kY && y < kY + kPictureH;
                const bool isNew = inPicture && p == NewAt(x - kX, y - kY);
                EXPECT_TRUE(isNew || p == OldAt(x, y)) << "pixel " << x << "," << y << " phase " << phase;
                shown.push_back(isNew);
            }
        return shown;
    }

    CDIBSurface32 picture;
    CDIBSurface32 target;
};

TEST_P(InPlaceTest, PixelsAreOldOrNewAtTheirPlace)
{
    for (int phase = 1; phase < 256; phase += 6)
        Reveal(phase);
    const auto all = Reveal(256);
    int shown = 0;
    for (bool b : all)
        shown += b;
    EXPECT_EQ(kPictureW * kPictureH, shown) << "phase 256 shows the whole picture";
}

class MonotonicTest : public InPlaceTest {};

TEST_P(MonotonicTest, RevealGrowsWithThePhase)
{
    std::vector<bool> before(kTargetW * kTargetH, false);
    for (int phase = 1; phase <= 256; phase += 3) {
        const auto now = Reveal(phase);
        for (size_t i = 0; i < now.size(); ++i)
            ASSERT_TRUE(now[i] || !before[i]) << "pixel " << i << " hidden again at phase " << phase;
        before = now;
    }
}

// Ordered patterns (drawn in runs of cells) show exactly the cells their order admits.
class OrderedTest : public InPlaceTest {};

TEST_P(OrderedTest, ShowsTheCellsOfItsOrder)
{
    const int n = GetParam();
    const int g = 1 << ((n - 38) / 2);
    const uint8_t* order = (n % 2 == 0) ? SpiralInOrder : SpiralOutOrder;
    for (int phase = 1; phase < 256; phase += 15) {
        const auto shown = Reveal(phase);
        for (int y = 0; y < kPictureH; ++y)
            for (int x = 0; x < kPictureW; ++x) {
                const bool expected = order[((y / g) & 3) * 4 + ((x / g) & 3)] <= (phase >> 4);
                ASSERT_EQ(expected, shown[static_cast<size_t>((y + kY) * kTargetW + x + kX)])
                    << "routine " << n << " phase " << phase << " pixel " << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(OrderedPatterns, OrderedTest, ::testing::Range(38, 46));

std::vector<int> Routines(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> out;
    for (auto [first, last] : ranges)
        for (int n = first; n <= last; ++n)
            out.push_back(n);
    return out;
}

INSTANTIATE_TEST_SUITE_P(InPlaceRoutines, InPlaceTest,
                         ::testing::ValuesIn(Routines({{5, 9}, {12, 26}, {29, 45}, {60, 67}})));
INSTANTIATE_TEST_SUITE_P(DeterministicReveals, MonotonicTest,
                         ::testing::ValuesIn(Routines({{5, 9}, {17, 25}, {29, 45}, {60, 67}})));

}  // namespace
