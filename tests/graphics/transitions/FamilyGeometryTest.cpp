// The pieces of each routine family at a partial phase, checked on a recording target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "RecordingSurface.h"
#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionRand.h"

namespace {

using Pieces = std::vector<std::string>;

class FamilyTest : public ::testing::Test {
protected:
    // Draws routine fn on a w x h picture at (x, y), kind 0; returns the log.
    const std::vector<BlitRecord>& Run(TransitionEffect fn, int w, int h, int phase, int x = 0, int y = 0)
    {
        if (m_W != w || m_H != h) {
            picture = std::make_unique<CDIBSurface32>();
            EXPECT_EQ(0, picture->Create(w, h, 0));
            m_W = w;
            m_H = h;
        }
        target.records.clear();
        EXPECT_EQ(0, fn(&target, picture.get(), x, y, phase, 0, 255, nullptr));
        return target.records;
    }
    Pieces RunPieces(TransitionEffect fn, int w, int h, int phase, int x = 0, int y = 0)
    {
        Run(fn, w, h, phase, x, y);
        return target.Pieces();
    }
    // The piece whose source rectangle starts on row r (first one).
    const BlitRecord* RowPiece(int r) const
    {
        for (const auto& rec : target.records)
            if (rec.rect.top == r)
                return &rec;
        return nullptr;
    }

    std::unique_ptr<CDIBSurface32> picture;
    CRecordingSurface target{1000, 1000};
    int m_W = -1, m_H = -1;
};

TEST_F(FamilyTest, Waves)
{
    Run(TransitionEffect01, 640, 480, 255, 7, 9);
    ASSERT_EQ(480u, target.records.size());
    for (const auto& r : target.records)
        EXPECT_EQ(r.x, 7) << "unshifted at phase 255";

    Run(TransitionEffect01, 640, 480, 1);
    EXPECT_EQ("(0,0,640,1)@(508,0)", target.records[0].Piece());
    EXPECT_EQ("(0,256,640,257)@(-508,256)", target.records[256].Piece());

    Run(TransitionEffect02, 640, 480, 1);
    EXPECT_EQ(-508, target.records[0].x) << "the opposite sign";

    Run(TransitionEffect03, 64, 200, 100);
    for (int r = 0; r + 64 < 200; ++r)
        EXPECT_EQ(target.records[r].x, target.records[r + 64].x) << "period 64 rows, row " << r;
    EXPECT_EQ(155, target.records[0].x);

    Run(TransitionEffect04, 64, 200, 100);
    EXPECT_EQ(-155, target.records[0].x);
}

TEST_F(FamilyTest, Discs)
{
    EXPECT_EQ((Pieces{"(318,0,322,1)@(318,0)", "(319,1,322,2)@(319,1)"}), RunPieces(TransitionEffect05, 640, 480, 1));
    // From the bottom: the first chord lies on row h and draws nothing.
    EXPECT_EQ((Pieces{"(319,479,322,480)@(319,479)"}), RunPieces(TransitionEffect06, 640, 480, 1));

    Run(TransitionEffect09, 640, 480, 128, 3, 4);
    EXPECT_EQ(519u, target.records.size()) << "rows -39..479 (row -40's chord is empty), those above on row 0";
    const BlitRecord* middle = nullptr;
    for (const auto& r : target.records)
        if (r.rect.top == 240)
            middle = &r;
    ASSERT_NE(nullptr, middle);
    EXPECT_EQ("(40,240,600,241)@(43,244)", middle->Piece());

    // 7: D = 1367, diameter 683, radius 341 rows each way of the middle; row 240 is the widest.
    Run(TransitionEffect07, 640, 480, 128);
    EXPECT_EQ(101u + 480u, target.records.size());
    const BlitRecord* last = nullptr;
    for (const auto& r : target.records)
        if (r.rect.top == 240)
            last = &r;
    EXPECT_EQ("(0,240,341,241)@(0,240)", last->Piece());
    Run(TransitionEffect08, 640, 480, 128);
    for (const auto& r : target.records)
        if (r.rect.top == 240)
            last = &r;
    EXPECT_EQ("(299,240,640,241)@(299,240)", last->Piece());
}

TEST_F(FamilyTest, Squares)
{
    struct Case { TransitionEffect fn; const char* piece; };
    const Case cases[] = {
        {TransitionEffect17, "(160,80,480,400)@(170,100)"},
        {TransitionEffect18, "(0,0,320,320)@(10,20)"},
        {TransitionEffect19, "(320,0,640,320)@(330,20)"},
        {TransitionEffect20, "(0,160,320,480)@(10,180)"},
        {TransitionEffect21, "(320,160,640,480)@(330,180)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pieces{c.piece}, RunPieces(c.fn, 640, 480, 128, 10, 20));
    // Larger than the picture's height: cut to it.
    EXPECT_EQ(Pieces{"(80,0,560,480)@(80,0)"}, RunPieces(TransitionEffect17, 640, 480, 192));
}

TEST_F(FamilyTest, Interlaces)
{
    Run(TransitionEffect22, 640, 4, 1);
    EXPECT_EQ((Pieces{"(0,0,2,1)@(0,0)", "(637,1,640,2)@(637,1)", "(0,2,2,3)@(0,2)", "(637,3,640,4)@(637,3)"}),
              target.Pieces());

    Run(TransitionEffect24, 640, 8, 128);
    EXPECT_EQ((Pieces{"(0,0,640,1)@(0,0)", "(0,2,640,3)@(0,2)", "(0,4,640,5)@(0,4)", "(0,6,640,7)@(0,6)"}),
              target.Pieces()) << "even rows complete, odd rows nothing";
    Run(TransitionEffect24, 640, 8, 192);
    EXPECT_EQ("(0,1,320,2)@(0,1)", RowPiece(1)->Piece());
    EXPECT_EQ("(0,5,320,6)@(0,5)", RowPiece(5)->Piece());
    EXPECT_EQ("(319,3,640,4)@(319,3)", RowPiece(3)->Piece());

    Run(TransitionEffect23, 4, 480, 1);
    EXPECT_EQ((Pieces{"(0,0,1,1)@(0,0)", "(1,478,2,480)@(1,478)", "(2,0,3,1)@(2,0)", "(3,478,4,480)@(3,478)"}),
              target.Pieces());
}

TEST_F(FamilyTest, TearingWipes)
{
    // t = 478: rows 478 and 479 torn by -(w / 9) and +(w / 9); the other four lie below.
    EXPECT_EQ((Pieces{"(0,0,640,478)@(0,0)", "(0,478,640,479)@(-71,478)", "(0,479,640,480)@(71,479)"}),
              RunPieces(TransitionEffect27, 640, 480, 255));
    EXPECT_EQ((Pieces{"(0,2,640,480)@(0,2)", "(0,1,640,2)@(-71,1)", "(0,0,640,1)@(71,0)"}),
              RunPieces(TransitionEffect28, 640, 480, 255));
    EXPECT_EQ((Pieces{"(0,0,90,5)@(0,0)", "(0,5,90,6)@(-10,5)", "(0,6,90,7)@(10,6)", "(0,7,90,8)@(-20,7)",
                      "(0,8,90,9)@(20,8)", "(0,9,90,10)@(-30,9)", "(0,10,90,11)@(30,10)"}),
              RunPieces(TransitionEffect27, 90, 20, 64));
}

TEST_F(FamilyTest, GridsBlindsAndStripes)
{
    EXPECT_TRUE(RunPieces(TransitionEffect29, 8, 8, 63).empty());
    EXPECT_EQ((Pieces{"(0,0,1,1)@(0,0)", "(4,0,5,1)@(4,0)", "(0,4,1,5)@(0,4)", "(4,4,5,5)@(4,4)"}),
              RunPieces(TransitionEffect29, 8, 8, 64));
    EXPECT_EQ((Pieces{"(0,0,7,7)@(0,0)", "(8,0,10,7)@(8,0)"}), RunPieces(TransitionEffect30, 10, 7, 255));

    auto columns = [&](TransitionEffect fn, int phase) {
        std::vector<int> out;
        for (const auto& r : Run(fn, 24, 3, phase))
            out.push_back(r.rect.left);
        return out;
    };
    EXPECT_EQ((std::vector<int>{0, 8, 16}), columns(TransitionEffect32, 31));
    EXPECT_EQ((std::vector<int>{7, 15, 23}), columns(TransitionEffect33, 31));
    EXPECT_EQ(24u, columns(TransitionEffect32, 224).size());
    EXPECT_EQ(24u, columns(TransitionEffect33, 224).size());
    EXPECT_EQ((std::vector<int>{15}), columns(TransitionBlindsColumns16Back, 1));
    EXPECT_EQ("(0,15,4,16)@(0,15)", RunPieces(TransitionEffect35, 4, 16, 1)[0]);
    EXPECT_EQ("(0,7,4,8)@(0,7)", RunPieces(TransitionBlindsRows8Back, 4, 8, 1)[0]);
    EXPECT_EQ("(0,0,4,1)@(0,0)", RunPieces(TransitionBlindsRows8, 4, 8, 1)[0]);
    EXPECT_EQ(2u, RunPieces(TransitionBlindsRows16, 4, 32, 1).size());

    EXPECT_TRUE(RunPieces(TransitionEffect36, 24, 9, 31).empty());
    // One pixel every 8 per row, starting one pixel further left per row, back every 7 rows.
    Run(TransitionEffect36, 24, 9, 32);
    std::set<std::pair<int, int>> shown;
    for (const auto& r : target.records) {
        EXPECT_EQ(1, r.rect.right - r.rect.left);
        shown.insert({r.rect.top, r.rect.left});
    }
    std::set<std::pair<int, int>> expected;
    for (int row = 0; row < 9; ++row)
        for (int o = -(row % 7); o < 24; o += 8)
            if (o >= 0)
                expected.insert({row, o});
    EXPECT_EQ(expected, shown);
    EXPECT_TRUE(shown.count({7, 0})) << "row 7 starts again at column 0";
}

TEST_F(FamilyTest, OrderedPatterns)
{
    EXPECT_EQ((Pieces{"(0,0,1,1)@(0,0)", "(4,0,5,1)@(4,0)", "(0,4,1,5)@(0,4)", "(4,4,5,5)@(4,4)"}),
              RunPieces(TransitionEffect38, 8, 8, 15));
    EXPECT_EQ((Pieces{"(1,1,2,2)@(1,1)", "(5,1,6,2)@(5,1)", "(1,5,2,6)@(1,5)", "(5,5,6,6)@(5,5)"}),
              RunPieces(TransitionEffect39, 8, 8, 15));
    // 8 x 8 cells, level 3: the top row of the group, as one piece cut to the picture.
    EXPECT_EQ((Pieces{"(0,0,30,8)@(0,0)"}), RunPieces(TransitionEffect44, 30, 20, 63));
    // Level 4: cells 0..3 of the first row and cell 3 of the second (SpiralInOrder 4).
    EXPECT_EQ((Pieces{"(0,0,8,1)@(0,0)", "(3,1,4,2)@(3,1)", "(7,1,8,2)@(7,1)"}), RunPieces(TransitionEffect38, 8, 2, 64));
    EXPECT_EQ(64u, RunPieces(TransitionEffect38, 64, 64, 255).size()) << "every row one piece";
}

TEST_F(FamilyTest, RandomDissolves)
{
    Run(TransitionEffect10, 50, 30, 255, 4, 0);
    ASSERT_EQ(30u, target.records.size());
    for (const auto& r : target.records)
        EXPECT_EQ(4, r.x) << "q = 1: in place";

    // 11 at phase 255: every block in place, exactly one draw per block (15 x 15 blocks).
    SeedTransitionRand(99);
    Run(TransitionEffect11, 60, 30, 255);
    EXPECT_EQ(225u, target.records.size());
    for (const auto& r : target.records)
        EXPECT_EQ(r.rect.left, r.x);
    const int next = TransitionRand();
    SeedTransitionRand(99);
    for (int i = 0; i < 225; ++i)
        TransitionRand();
    EXPECT_EQ(TransitionRand(), next);

    EXPECT_EQ(225u, RunPieces(TransitionEffect12, 60, 30, 255).size());
    const size_t half = RunPieces(TransitionEffect12, 640, 480, 127).size();
    EXPECT_NEAR(static_cast<double>(half) / (160 * 240), 0.5, 0.02);

    // 13 on 480 rows at phase 128: the top block row always; the last only for v = 0.
    for (int i = 0; i < 5; ++i) {
        Run(TransitionEffect13, 640, 480, 128);
        int top = 0, bottom = 0;
        for (const auto& r : target.records) {
            top += r.rect.top == 0;
            bottom += r.rect.top == 478;
        }
        EXPECT_EQ(160, top);
        EXPECT_LT(bottom, 6);
    }
    // 14 to 16 favour their own edges.
    auto share = [&](TransitionEffect fn, auto&& inFirstHalf) {
        int first = 0, all = 0;
        for (const auto& r : Run(fn, 640, 480, 128)) {
            first += inFirstHalf(r.rect) ? 1 : 0;
            ++all;
        }
        return static_cast<double>(first) / all;
    };
    EXPECT_GT(share(TransitionEffect14, [](const RECT& r) { return r.top >= 240; }), 0.7);
    EXPECT_GT(share(TransitionEffect15, [](const RECT& r) { return r.left < 320; }), 0.7);
    EXPECT_GT(share(TransitionEffect16, [](const RECT& r) { return r.left >= 320; }), 0.7);
    // 26: at phase 64 only blocks near the centre.
    for (const auto& r : Run(TransitionEffect26, 640, 480, 64)) {
        const double dx = 2 * r.rect.left - 640, dy = 2 * r.rect.top - 480;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), 280.0);
    }
}

TEST_F(FamilyTest, Scatters)
{
    Run(TransitionEffect47, 640, 480, 255);
    int largest = 0;
    for (const auto& r : target.records) {
        EXPECT_GE(r.x - r.rect.left, 0);
        EXPECT_GE(r.y - r.rect.top, 0);
        largest = std::max({largest, r.x - r.rect.left, r.y - r.rect.top});
    }
    EXPECT_EQ(4, largest) << "L = 5";

    Run(TransitionEffect58, 640, 480, 1);
    largest = 0;
    for (const auto& r : target.records)
        largest = std::max({largest, std::abs(r.x - r.rect.left), std::abs(r.y - r.rect.top)});
    EXPECT_GT(largest, 100);
    EXPECT_LE(largest, 128);
    for (const auto& r : Run(TransitionEffect58, 640, 480, 255)) {
        EXPECT_TRUE(r.x - r.rect.left == 0 || r.x - r.rect.left == -1) << r.Piece();
        EXPECT_TRUE(r.y - r.rect.top == 0 || r.y - r.rect.top == -1) << r.Piece();
    }
    int minDx = 0, maxDx = 0, minDy = 99, maxDy = 0;
    for (const auto& r : Run(TransitionEffect59, 640, 480, 1)) {
        minDx = std::min(minDx, r.x - r.rect.left);
        maxDx = std::max(maxDx, r.x - r.rect.left);
        minDy = std::min(minDy, r.y - r.rect.top);
        maxDy = std::max(maxDy, r.y - r.rect.top);
    }
    EXPECT_GE(minDx, -16);
    EXPECT_LE(maxDx, 15);
    EXPECT_GE(minDy, 0);
    EXPECT_LE(maxDy, 31);
    EXPECT_GT(maxDy, 25);
}

TEST_F(FamilyTest, RandomDrivenRoutinesBlockByBlock)
{
    // Hand-computed from the routines' rules: R[i] is byte i of the random table (the low
    // bytes of 256 draws from seed 0), draws of 10 and 11 come from the seed set here.
    ASSERT_NE(nullptr, EnsureTransitionTables());
    struct Case {
        const char* name;
        TransitionEffect fn;
        int w, h, phase;
        unsigned seed;   // 0: the routine reads the table only
        std::size_t count;
        std::vector<std::pair<std::size_t, const char*>> pieces;   // by draw order
    };
    const Case cases[] = {
        {"10 rows", TransitionEffect10, 64, 20, 100, 12345, 20,
         {{0, "(0,0,64,1)@(21,4)"}, {1, "(0,1,64,2)@(57,5)"}, {10, "(0,10,64,11)@(64,14)"},
          {19, "(0,19,64,20)@(-26,23)"}}},
        {"11 blocks", TransitionEffect11, 24, 6, 100, 777, 18,
         {{0, "(0,0,4,2)@(3,4)"}, {1, "(4,0,8,2)@(7,4)"}, {9, "(12,2,16,4)@(15,6)"}, {17, "(20,4,24,6)@(23,8)"}}},
        {"47 fly in", TransitionEffect47, 640, 480, 100, 0, 38400,
         {{0, "(0,0,4,2)@(104,108)"}, {1, "(4,0,8,2)@(409,60)"}, {19200, "(0,240,4,242)@(640,785)"},
          {38399, "(636,478,640,480)@(780,868)"}}},
        {"48 radial", TransitionEffect48, 640, 480, 100, 0, 38400,
         {{0, "(0,0,4,2)@(-78,-59)"}, {1, "(4,0,8,2)@(-315,-30)"}, {19200, "(0,240,4,242)@(-408,244)"},
          {38399, "(636,478,640,480)@(1034,716)"}}},
        {"49 radial 2 x 2", TransitionEffect49, 640, 480, 100, 0, 76800,
         {{0, "(0,0,2,2)@(-78,-59)"}, {1, "(2,0,4,2)@(-519,-210)"}, {38400, "(0,240,2,242)@(-408,244)"},
          {76799, "(638,478,640,480)@(893,735)"}}},
        {"50 spiral", TransitionEffect50, 640, 480, 100, 0, 38400,
         {{0, "(0,0,4,2)@(65,43)"}, {1, "(4,0,8,2)@(255,25)"}, {19200, "(0,240,4,242)@(320,244)"},
          {38399, "(636,478,640,480)@(333,333)"}}},
        {"57 drops", TransitionEffect57, 640, 48, 200, 0, 120,
         {{0, "(0,0,16,11)@(3,9)"}, {1, "(16,0,32,16)@(19,4)"}, {60, "(320,16,336,27)@(323,25)"},
          {119, "(624,32,640,48)@(627,36)"}}},
        {"58 converging", TransitionEffect58, 640, 480, 3, 0, 19200,
         {{0, "(0,0,4,4)@(-42,-41)"}, {1, "(4,0,8,4)@(-37,-40)"}, {9600, "(0,240,4,244)@(-2,277)"},
          {19199, "(636,476,640,480)@(595,513)"}}},
        {"59 settling", TransitionEffect59, 640, 480, 3, 0, 19200,
         {{0, "(0,0,4,4)@(-9,8)"}, {1, "(4,0,8,4)@(-4,8)"}, {9600, "(0,240,4,244)@(1,267)"},
          {19199, "(636,476,640,480)@(628,503)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.seed != 0)
            SeedTransitionRand(c.seed);
        Run(c.fn, c.w, c.h, c.phase, 3, 4);
        ASSERT_EQ(c.count, target.records.size());
        for (const auto& [index, piece] : c.pieces)
            EXPECT_EQ(piece, target.records[index].Piece()) << index;
    }
}

TEST_F(FamilyTest, BlockMotions)
{
    // Rotation at phase 128: point-mirrored through the centre.
    for (const auto& r : Run(TransitionEffect53, 640, 480, 128, 5, 6)) {
        ASSERT_EQ(640 - r.rect.left + 5, r.x);
        ASSERT_EQ(480 - r.rect.top + 6, r.y);
    }
    // At phase 192 a quarter turn: (u, v) goes to (-v, u).
    for (const auto& r : Run(TransitionEffect54, 640, 480, 192)) {
        ASSERT_EQ(320 - (r.rect.top - 240), r.x);
        ASSERT_EQ(240 + (r.rect.left - 320), r.y);
    }
    // 48: the block at the very centre stays in place at every phase.
    for (int phase : {1, 100, 255}) {
        Run(TransitionEffect48, 640, 480, phase);
        bool found = false;
        for (const auto& r : target.records)
            if (r.rect.left == 320 && r.rect.top == 240) {
                found = true;
                EXPECT_EQ("(320,240,324,242)@(320,240)", r.Piece());
            }
        EXPECT_TRUE(found);
    }
    // 51 at phase 128 moves blocks only vertically.
    for (const auto& r : Run(TransitionEffect51, 640, 480, 128))
        ASSERT_EQ(r.rect.left, r.x);
    // L = 560 at phase 128, 5 at 255: 49's offsets stay within the remaining travel.
    for (const auto& r : Run(TransitionEffect49, 640, 480, 255)) {
        ASSERT_LE(std::abs(r.x - r.rect.left), 5);
        ASSERT_LE(std::abs(r.y - r.rect.top), 5);
    }
}

TEST_F(FamilyTest, SwayUsesMulDivOfAQuarterAngle)
{
    // 52 at phase 1 (a = 510): dx = MulDiv(L, u * cos[127], 2^24), dy = MulDiv(L, v * cos[382], 2^24).
    // The block at (0, 0) of 640 x 480: u = -320, v = -240, L = 1116.
    Run(TransitionEffect52, 640, 480, 1);
    const BlitRecord& r = target.records[0];
    EXPECT_EQ("(0,0,4,2)", r.Piece().substr(0, 9));
    const double cos127 = std::trunc(std::cos(127 * M_PI / 256) * 65536);
    const double cos382 = std::trunc(std::cos(382 * M_PI / 256) * 65536);
    EXPECT_EQ(static_cast<int>(std::lround(1116.0 * -320 * cos127 / 16777216.0)), r.x);
    EXPECT_EQ(static_cast<int>(std::lround(1116.0 * -240 * cos382 / 16777216.0)), r.y);
}

TEST_F(FamilyTest, Drops)
{
    const uint8_t* table = EnsureTransitionTables();
    ASSERT_NE(nullptr, table);
    // Cell column 3 of cell row 1 has delay byte R[104 + 3], 3 (t = p + 1 as with a 2): at
    // phase 143 (t = 144) its top row lands on the cell's bottom row, and no other cell shows.
    ASSERT_EQ(3, table[107]);
    Run(TransitionEffect56, 640, 48, 143);
    bool found = false;
    for (const auto& r : target.records)
        if (r.rect.left == 24 && r.rect.top == 8) {
            found = true;
            EXPECT_EQ("(24,8,32,9)@(24,15)", r.Piece());
        }
    EXPECT_TRUE(found);
    Run(TransitionEffect56, 640, 48, 142);
    for (const auto& r : target.records)
        EXPECT_FALSE(r.rect.left == 24 && r.rect.top == 8) << "not before t = 144";
    // 57 on one row of 16 x 16 cells: at phase 150 each cell shows (t >> 3) - 16 of its rows at
    // its bottom; at 255 every cell has landed.
    Run(TransitionEffect57, 640, 16, 150);
    ASSERT_EQ(40u, target.records.size());
    EXPECT_EQ("(0,0,16,5)@(0,11)", target.records[0].Piece());
    EXPECT_EQ("(16,0,32,16)@(16,0)", target.records[1].Piece());
    EXPECT_EQ("(32,0,48,12)@(32,4)", target.records[2].Piece());
    Run(TransitionEffect57, 640, 16, 255);
    ASSERT_EQ(40u, target.records.size());
    for (int i = 0; i < 40; ++i) {
        const int c = 16 * i;
        EXPECT_EQ('(' + std::to_string(c) + ",0," + std::to_string(c + 16) + ",16)@(" + std::to_string(c) + ",0)",
                  target.records[static_cast<std::size_t>(i)].Piece());
    }
}

TEST_F(FamilyTest, StripSweeps)
{
    Run(TransitionEffect60, 640, 10, 128);
    ASSERT_EQ(28u, target.records.size()) << "n = 41, F = 28";
    for (int i = 0; i < 28; ++i) {
        const int len = std::min(16, 28 - i);
        EXPECT_EQ(16 * i, target.records[i].rect.left);
        EXPECT_EQ(len, target.records[i].rect.right - target.records[i].rect.left) << i;
    }
    Run(TransitionEffect61, 640, 10, 128);
    EXPECT_EQ("(624,0,640,10)@(624,0)", target.records[0].Piece());
    // 650 wide: strip 40 covers 640..649 and keeps its last column.
    Run(TransitionEffect60, 650, 10, 255);
    EXPECT_EQ("(640,0,650,10)@(640,0)", target.records.back().Piece());
    Run(TransitionEffect64, 10, 640, 128);
    EXPECT_EQ("(0,16,10,32)@(0,16)", target.records[1].Piece());
    Run(TransitionEffect67, 10, 64, 128);
    EXPECT_EQ("(0,56,10,64)@(0,56)", target.records[0].Piece());
}

TEST_F(FamilyTest, StretchWipes)
{
    // From the left at e = 0: nothing in place, column 0 over the target from x to its right edge.
    EXPECT_EQ((Pieces{"(0,0,1,50)@(30,5) size(970,50)"}), RunPieces(TransitionEffect69, 200, 50, 1, 30, 5));
    // From the right, x = 100, e = 200 on 640 wide.
    EXPECT_EQ((Pieces{"(440,0,640,480)@(540,0)", "(439,0,440,480)@(0,0) size(540,480)"}),
              RunPieces(TransitionEffect68, 640, 480, 80, 100, 0));
    EXPECT_EQ((Pieces{"(0,0,640,240)@(0,0)", "(0,240,640,241)@(0,240) size(640,760)"}),
              RunPieces(TransitionEffect71, 640, 480, 128));
    EXPECT_EQ((Pieces{"(0,240,640,480)@(0,250)", "(0,239,640,240)@(0,0) size(640,250)"}),
              RunPieces(TransitionEffect70, 640, 480, 128, 0, 10));
}

}  // namespace
