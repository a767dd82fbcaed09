// The frame every numbered routine shares, the slot table and the random table.
#include <gtest/gtest.h>

#include "RecordingSurface.h"
#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/TransitionEffectTable.h"
#include "graphics/transitions/TransitionRand.h"

namespace {

// One table shared by every test. Get(n) gives the routine in slot n, or nullptr outside 1 to 72.
// Every routine takes target, picture, x, y, phase, kind, alpha and clip, in that order.
const TransitionEffectTable kTable;

// Maps a blit kind from 0 to 3 to the op name CRecordingSurface logs for it; the tests pass only
// kinds in that range.
const char* BlitOfKind(int kind)
{
    static const char* const names[] = {"Opaque", "Keyed", "AlphaBlend", "Auto"};
    return names[kind];
}

class TransitionFrameTest : public ::testing::Test {
protected:
    // The picture is 37 x 23, so every piece a routine draws is checked against those bounds.
    // Create returns 0 on success.
    void SetUp() override { ASSERT_EQ(0, picture.Create(37, 23, 0)); }

    CDIBSurface32 picture;
    CRecordingSurface target{100, 80};
    // Checked by identity against the clip pointer each logged blit receives.
    RECT clip{2, 1, 90, 70};
};

// A phase at or below zero must return 0 without any call on the target, for valid and invalid
// kinds alike.
TEST_F(TransitionFrameTest, NoPhaseDrawsNothing)
{
    for (int n = 1; n <= 72; ++n)
        for (int phase : {-5, 0})
            for (int kind : {0, 1, 2, 3, 5, -1}) {
                target.records.clear();
                EXPECT_EQ(0, kTable.Get(n)(&target, &picture, 5, -3, phase, kind, 128, &clip))
                    << n << " phase " << phase << " kind " << kind;
                EXPECT_TRUE(target.records.empty()) << n;
            }
}

// At phase 256 and beyond, each routine makes one whole-picture blit at (5,-3) with the kind's op
// and the caller's clip. Kind 2 also carries the alpha, which is 128 here.
TEST_F(TransitionFrameTest, FullPhaseDrawsTheWholePictureOnceWithTheKindsBlit)
{
    target.blitResult = 7;  // the whole-picture blit's result is passed on
    for (int n = 1; n <= 72; ++n)
        for (int phase : {256, 300})
            for (int kind = 0; kind <= 3; ++kind) {
                target.records.clear();
                EXPECT_EQ(7, kTable.Get(n)(&target, &picture, 5, -3, phase, kind, 128, &clip)) << n;
                ASSERT_EQ(1u, target.records.size()) << n << " kind " << kind;
                const BlitRecord& r = target.records[0];
                EXPECT_EQ(BlitOfKind(kind), r.op) << n;
                EXPECT_EQ(&picture, r.source);
                // "whole" means the routine passed no source rectangle.
                EXPECT_EQ("whole@(5,-3)", r.Piece()) << n;
                EXPECT_EQ(&clip, r.clip);
                if (kind == 2) {
                    EXPECT_EQ(128, r.value) << "alpha argument";
                }
            }
}

TEST_F(TransitionFrameTest, InvalidKindReturnsAtOnceFromEveryRoutine)
{
    for (int n = 1; n <= 72; ++n)
        for (int phase : {256, 300})
            for (int kind : {4, 5, -1}) {
                target.records.clear();
                // At a full phase an invalid kind returns 0 at once, except in routine 46, which
                // returns -1. Nothing is drawn in either case, so the kind is checked before the
                // whole-picture blit.
                EXPECT_EQ(n == 46 ? -1 : 0, kTable.Get(n)(&target, &picture, 0, 0, phase, kind, 255, nullptr)) << n;
                EXPECT_TRUE(target.records.empty()) << n;
            }
}

TEST_F(TransitionFrameTest, InvalidKindDrawsNoPieceAtAPartialPhase)
{
    for (int n = 1; n <= 72; ++n)
        for (int phase : {1, 100, 200, 255}) {
            target.records.clear();
            const int result = kTable.Get(n)(&target, &picture, 0, 0, phase, 5, 255, nullptr);
            EXPECT_EQ(n == 46 ? -1 : 0, result) << n;
            // Routine 72 may still mosaic the target with kind 5, so the Mosaic op is the only one
            // allowed; any blit op fails.
            for (const auto& r : target.records)
                EXPECT_EQ("Mosaic", r.op) << n << ": only the mosaic touches the target";
        }
}

// Every piece of a partial phase is a non-empty rectangle inside the picture, drawn
// with the kind's blit and the caller's clip; the blits' results are not passed on.
TEST_F(TransitionFrameTest, PartialPiecesStayInsideThePicture)
{
    target.blitResult = 7;
    for (int n = 1; n <= 72; ++n) {
        if (n == 46 || n == 72)
            continue;  // whole-picture routines, checked below
        for (int phase : {1, 64, 128, 200, 255})
            for (int kind = 0; kind <= 3; ++kind) {
                target.records.clear();
                // blitResult is 7, yet every routine must return 0.
                EXPECT_EQ(0, kTable.Get(n)(&target, &picture, 5, -3, phase, kind, 99, &clip)) << n;
                for (const auto& r : target.records) {
                    SCOPED_TRACE(::testing::Message() << "routine " << n << " phase " << phase << " " << r.Piece());
                    EXPECT_EQ(BlitOfKind(kind), r.op);
                    EXPECT_EQ(&clip, r.clip);
                    ASSERT_TRUE(r.hasRect);
                    // Rectangles are in picture coordinates: left and top at least 0, right at
                    // most 37 and bottom at most 23, with a non-empty width and height.
                    EXPECT_GE(r.rect.left, 0);
                    EXPECT_GE(r.rect.top, 0);
                    EXPECT_LE(r.rect.right, 37);
                    EXPECT_LE(r.rect.bottom, 23);
                    EXPECT_LT(r.rect.left, r.rect.right);
                    EXPECT_LT(r.rect.top, r.rect.bottom);
                    if (kind == 2) {
                        EXPECT_EQ(99, r.value);
                    }
                }
            }
    }
}

TEST_F(TransitionFrameTest, EmptyPictureDrawsNothingAtAPartialPhase)
{
    // This picture is never created, so it has no size. At phase 128, every routine other than 46
    // must draw no piece; the result is not checked.
    CDIBSurface32 empty;
    for (int n = 1; n <= 72; ++n) {
        if (n == 46)
            continue;  // blends the whole (empty) picture: the blit draws nothing
        target.records.clear();
        kTable.Get(n)(&target, &empty, 0, 0, 128, 0, 255, nullptr);
        EXPECT_TRUE(target.records.empty()) << n;
    }
}

TEST_F(TransitionFrameTest, CrossFadeUsesThePhaseAsTheLevel)
{
    const char* const ops[] = {"BlendOpaque", "BlendKeyed", "AlphaBlend", "BlendAuto"};
    target.blitResult = 9;
    for (int kind = 0; kind <= 3; ++kind) {
        target.records.clear();
        // Routine 46 blends the whole picture with the kind's blend op. The level is the phase
        // (77), not the alpha argument (200), and the blend's result of 9 is returned.
        EXPECT_EQ(9, TransitionEffect46(&target, &picture, 4, 6, 77, kind, 200, &clip));
        ASSERT_EQ(1u, target.records.size());
        EXPECT_EQ(ops[kind], target.records[0].op);
        EXPECT_EQ(77, target.records[0].value);
        EXPECT_EQ("whole@(4,6)", target.records[0].Piece());
        EXPECT_EQ(&clip, target.records[0].clip);
    }
}

TEST_F(TransitionFrameTest, MosaicCoarsensTheOldPictureThenSharpensTheNewOne)
{
    struct Case { int phase; bool drawsPicture; int block; };
    // Below phase 128 only the mosaic runs. From 128 on, the picture is drawn whole first and then
    // mosaicked, with blocks shrinking back to 1 at 254 and 255. The block is 64 at both 127 and
    // 128, so the size does not jump at the turn.
    const Case cases[] = {{1, false, 1},  {100, false, 51}, {126, false, 64}, {127, false, 64},
                          {128, true, 64}, {200, true, 28},  {254, true, 1},   {255, true, 1}};
    target.mosaicResult = 3;
    for (const auto& c : cases) {
        target.records.clear();
        // The mosaic's result of 3 is what the routine returns.
        EXPECT_EQ(3, TransitionEffect72(&target, &picture, 10, 20, c.phase, 0, 255, nullptr)) << c.phase;
        ASSERT_EQ(c.drawsPicture ? 2u : 1u, target.records.size()) << c.phase;
        if (c.drawsPicture) {
            EXPECT_EQ("whole@(10,20)", target.records[0].Piece());
        }
        const BlitRecord& m = target.records.back();
        EXPECT_EQ("Mosaic", m.op);
        EXPECT_EQ(c.block, m.value) << c.phase;
        // The area is the picture's rectangle on the target: from (10,20) to (10+37, 20+23), which
        // is (47,43).
        EXPECT_EQ("(10,20,47,43)@(0,0)", m.Piece()) << "the picture's area";
    }
}

TEST_F(TransitionFrameTest, MosaicAreaIsCutToTheClip)
{
    RECT small{0, 0, 20, 30};
    // (10,20,47,43) cut to (0,0,20,30) gives (10,20,20,30).
    TransitionEffect72(&target, &picture, 10, 20, 50, 0, 255, &small);
    ASSERT_EQ(1u, target.records.size());
    EXPECT_EQ("(10,20,20,30)@(0,0)", target.records[0].Piece());

    target.records.clear();
    RECT apart{60, 60, 70, 70};
    // A clip that lies apart from the picture still makes one Mosaic call, with an empty area
    // whose left is not below its right.
    TransitionEffect72(&target, &picture, 10, 20, 50, 0, 255, &apart);
    ASSERT_EQ(1u, target.records.size());
    EXPECT_GE(target.records[0].rect.left, target.records[0].rect.right) << "empty area";
}

TEST(TransitionEffectTableTest, SlotsOneToSeventyTwoHoldTheNumberedRoutines)
{
    // Slot 0, negative numbers and 73 to 100 hold nothing. Slots 1, 46 and 72 hold the routines of
    // those numbers.
    EXPECT_EQ(nullptr, kTable.Get(0));
    for (int n = 73; n <= 99; ++n)
        EXPECT_EQ(nullptr, kTable.Get(n)) << n;
    EXPECT_EQ(nullptr, kTable.Get(-1));
    EXPECT_EQ(nullptr, kTable.Get(100));
    EXPECT_EQ(&TransitionEffect01, kTable.Get(1));
    EXPECT_EQ(&TransitionEffect46, kTable.Get(46));
    EXPECT_EQ(&TransitionEffect72, kTable.Get(72));
    for (int n = 1; n <= 72; ++n)
        EXPECT_NE(nullptr, kTable.Get(n)) << n;
}

TEST(TransitionRandTest, GeneratorAndRandomTable)
{
    // state = state * 214013 + 2531011 from the seed, (state >> 16) & 0x7FFF.
    SeedTransitionRand(0);
    // Each call advances the state, so the second draw after seed 1 differs from the first.
    EXPECT_EQ(38, TransitionRand());
    SeedTransitionRand(1);
    EXPECT_EQ(41, TransitionRand());
    EXPECT_EQ(18467, TransitionRand());

    uint8_t bytes[256];
    // Fills all 256 bytes from the generator; only the first eight are pinned here.
    FillTransitionRandomTable(bytes);
    const uint8_t first[8] = {38, 39, 246, 133, 151, 21, 173, 29};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first[i], bytes[i]) << i;

    // EnsureTransitionTables builds the table on its first call and returns the same buffer
    // afterwards, holding the bytes FillTransitionRandomTable produces.
    const uint8_t* table = EnsureTransitionTables();
    ASSERT_NE(nullptr, table);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(bytes[i], table[i]) << i;
    EXPECT_EQ(table, EnsureTransitionTables()) << "built once";
}

// Building the random table reseeds the generator: a dissolve drawn after the first
// call of a table routine continues from 256 draws after seed 0.
TEST(TransitionRandTest, FirstTableRoutineReseedsTheDissolves)
{
    CDIBSurface32 picture;
    ASSERT_EQ(0, picture.Create(16, 8, 0));
    auto dissolve = [&] {
        CRecordingSurface target(16, 8);
        TransitionEffect12(&target, &picture, 0, 0, 128, 0, 255, nullptr);
        return target.Pieces();
    };
    // Drops the built table, so the next routine that reads it builds it again.
    ResetTransitionTablesForTest();
    SeedTransitionRand(12345);
    // No table is built in this run, so the dissolve uses draws straight from seed 12345.
    const auto before = dissolve();

    ResetTransitionTablesForTest();
    SeedTransitionRand(12345);
    CRecordingSurface scratch(16, 8);
    // Routine 47 reads the table, so it builds it here and reseeds the generator.
    TransitionEffect47(&scratch, &picture, 0, 0, 128, 0, 255, nullptr);
    const auto after = dissolve();

    uint8_t bytes[256];
    FillTransitionRandomTable(bytes);  // seed 0 and 256 draws, as the build did
    const auto expected = dissolve();
    // The reseed changed the dissolve, and the result matches a dissolve drawn right after a fresh
    // table fill.
    EXPECT_NE(before, after);
    EXPECT_EQ(expected, after);
}

// The tables are made sure of at the start of the partial path, before the picture's
// size is looked at: an empty picture still builds (and reseeds) them.
TEST(TransitionRandTest, TablesAreBuiltBeforeThePicturesSizeIsAsked)
{
    uint8_t bytes[256];
    FillTransitionRandomTable(bytes);
    const int expected = TransitionRand();  // the draw after seed 0 and 256 draws
    // Routines 47 and 53 both build the table even with an empty picture and then draw nothing.
    // The generator ends exactly where a table fill leaves it, so no further draw was taken.
    for (TransitionEffect fn : {&TransitionEffect47, &TransitionEffect53}) {
        ResetTransitionTablesForTest();
        SeedTransitionRand(777);
        CDIBSurface32 empty;
        CRecordingSurface target(8, 8);
        EXPECT_EQ(0, fn(&target, &empty, 0, 0, 100, 0, 255, nullptr));
        EXPECT_EQ(expected, TransitionRand());
    }
}

TEST(TransitionRandTest, RoutinesReadingTheTableDrawNothingWithoutIt)
{
    CDIBSurface32 picture;
    ASSERT_EQ(0, picture.Create(32, 16, 0));
    ResetTransitionTablesForTest();
    // While allocation fails, each routine that reads the table returns 0 with no draw, even at
    // phase 200.
    SetTransitionTableAllocationFailsForTest(true);
    for (int n : {47, 48, 49, 50, 56, 57, 58, 59}) {
        CRecordingSurface target(32, 16);
        EXPECT_EQ(0, kTable.Get(n)(&target, &picture, 0, 0, 200, 0, 255, nullptr));
        EXPECT_TRUE(target.records.empty()) << n;
    }
    SetTransitionTableAllocationFailsForTest(false);
    CRecordingSurface target(32, 16);
    // The failure is not remembered. Once allocation works again, the first call builds the table
    // and draws.
    TransitionEffect47(&target, &picture, 0, 0, 200, 0, 255, nullptr);
    EXPECT_FALSE(target.records.empty()) << "the next call builds the table";
}

}  // namespace
