#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FakeSystemCore.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/TempFolder.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/debug/DebugReport.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
#include "layers/cg/ImageSpec.h"
#include "script/file/QScriptFile.h"

namespace {

class CgDefinition : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        m_Folder.Write("p.bmp", BmpBytes(100, 40, [](int x, int) { return x < 50 ? 0x0000FFu : 0x00FF00u; }));
    }
    void Load(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        m_Folder.Write("d.qan", text);
        ASSERT_TRUE(m_File.Load(m_Folder.Engine("d.qan"), -1));
        LoadCgDefinition(m_File, m_Cells, 0);
    }
    RECT Rect(int picture) { return m_Cells.GetCg(picture)->m_Rect; }

    CTempFolder m_Folder;
    QScriptFile m_File;
    QCellControl m_Cells;
};

TEST_F(CgDefinition, AGridCutsOneSharedImageRowByRow)
{
    Load({"$CGF=\"p.bmp\"", "#DIV=0,0,0,0,32,32,4,2"});
    ASSERT_EQ(8, m_Cells.GetCgCount());
    EXPECT_EQ(96, Rect(3).left);
    EXPECT_EQ(0, Rect(3).top);
    EXPECT_EQ(32, Rect(4).top);
    EXPECT_EQ(96, Rect(6).right);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(m_Cells.GetCg(0)->m_Image, m_Cells.GetCg(i)->m_Image);
}

TEST_F(CgDefinition, EqualCellsLeaveTheRemainderUnused)
{
    Load({"$CGF=\"p.bmp\"", "#UNT=10,0,3,1"});
    ASSERT_EQ(13, m_Cells.GetCgCount());
    EXPECT_FALSE(m_Cells.GetCg(9)->m_Image);
    int w = 0, h = 0;
    m_Cells.GetCgSize(12, &w, &h);
    EXPECT_EQ(33, w);
    EXPECT_EQ(40, h);
    EXPECT_EQ(66, Rect(12).left);
}

TEST_F(CgDefinition, WholeImagesRangesEffectsAndOffsets)
{
    Load({"$CGF=\"p.bmp\"", "#ALL=5,0", "#RNG=1,0,50,0,100,40", "#EFC=2,64,48,4,8,1,2,3", "#ALN=1,1,1,2,100,100",
          "#POS=5,7,8", "#SFT=2,1,-3,-4"});
    ASSERT_EQ(6, m_Cells.GetCgCount());
    EXPECT_FALSE(m_Cells.GetCg(0)->m_Image);
    EXPECT_EQ(75, m_Cells.GetCg(1)->m_OffsetX);  // 100 - 50 / 2
    EXPECT_EQ(60, m_Cells.GetCg(1)->m_OffsetY);  // 100 - 40
    const QCell& effect = *m_Cells.GetCg(2);
    EXPECT_TRUE(effect.m_Screen);
    EXPECT_EQ(64, effect.m_Width);
    EXPECT_EQ(4, effect.m_Default.m_DrawMode);
    EXPECT_EQ(8, effect.m_Default.m_MosaicSize);
    EXPECT_EQ(0x010203u, effect.m_Default.m_EffectColor);
    EXPECT_EQ(-3, effect.m_OffsetX);
    EXPECT_EQ(7, m_Cells.GetCg(5)->m_OffsetX);
}

TEST_F(CgDefinition, BadEntriesAreReportedAndNothingOutsideTheListIsWritten)
{
    CDebugLineCapture capture;
    Load({"$CGF=\"p.bmp\"", "#DIV=-4,0,0,0,8,8,2,2", "#UNT=0,0,0,3", "#UNT=0,0,99999,99999", "#ALL=1,7",
          "#RNG=2,0,10,10,5,5", "#POS=40,1,1", "#SFT=0,100,1,1", "#ALN=-1,2,0,0,0,0"});
    ASSERT_EQ(3, m_Cells.GetCgCount());
    EXPECT_FALSE(m_Cells.GetCg(1)->m_Image);  // file 7 does not exist
    int w = -1, h = -1;
    m_Cells.GetCgSize(2, &w, &h);  // a turned-over rectangle
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    EXPECT_EQ(7u, capture.Lines().size());
    m_Cells.AddHandles(3, 0);
    for (int i = 0; i < 3; ++i)
        m_Cells.SetHandleCg(i, i);
    m_Cells.DrawAll();
}

TEST_F(CgDefinition, TheLastPictureIndexIsTheHighestAccepted)
{
    CDebugLineCapture capture;
    Load({"$CGF=\"p.bmp\"", "#ALL=65535,0", "#ALL=65536,0"});
    ASSERT_EQ(QCellControl::kMaxPictures, m_Cells.GetCgCount());
    EXPECT_TRUE(m_Cells.GetCg(65535)->m_Image);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【エラー】 画像の定義に誤りがあります.(番号 65536)"}));
}

TEST_F(CgDefinition, TooFewValuesMakeNoPictures)
{
    Load({"$CGF=\"p.bmp\"", "#ALL=0,0", "#RNG=1,0,0"});
    EXPECT_EQ(0, m_Cells.GetCgCount());
    Load({"#ALL=0,0"});
    EXPECT_EQ(0, m_Cells.GetCgCount());
}

TEST_F(CgDefinition, GeneratedPicturesTakeTheColourAndAlphaTheyName)
{
    // Opaque white is all bits set, which a surface clear would read as its fill colour.
    const struct {
        const char* picture;
        std::uint32_t pixel;
        bool alpha;
    } cases[] = {
        {"<3*2:FFFFFF:255>", 0xFFFFFFFF, true},
        {"<3*2:FFFFFE:255>", 0xFFFFFFFE, true},
        {"<3*2:FFFFFF:128>", 0x80FFFFFF, true},
        {"<3*2:FFFFFF>", 0x00FFFFFF, false},
        {"<3*2:000000:0>", 0x00000000, true},
    };
    m_Cells.AddCgs(1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(LoadCgFromSpec(0, -1, c.picture, m_Cells), std::make_pair(3, 2));
        const CDIBSurfaceImpl& image = *m_Cells.GetCg(0)->m_Image->GetImpl();
        EXPECT_EQ(image.HasAlphaChannel(), c.alpha);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.GetLine(y)[x], c.pixel) << x << "," << y;
    }
}

TEST_F(CgDefinition, GeneratedPicturesBeyondWhatASurfaceTakesStayEmpty)
{
    CDebugLineCapture capture;
    m_Cells.AddCgs(2, 0);
    const auto size = LoadCgFromSpec(0, 2, "<99999*99999:FF0000>", m_Cells);
    EXPECT_EQ(99999, size.first);
    EXPECT_EQ(nullptr, m_Cells.GetCg(0)->m_Image->GetImpl()->GetPixels());
    EXPECT_EQ(1u, capture.Lines().size());
    // A key point outside the image keeps the key of pixel (0, 0), with a report.
    m_Folder.Write("k.bmp", BmpBytes(4, 4, [](int, int) { return 0x00FF00u; }));
    LoadCgFromSpec(1, -1, ":@9,9:" + m_Folder.Engine("k.bmp"), m_Cells);
    EXPECT_TRUE(m_Cells.GetCg(1)->m_ColorKeyFlag);
    EXPECT_EQ(2u, capture.Lines().size());
}

TEST_F(CgDefinition, APictureThePlaysEndStoppedIsNoFaultOfItsFile)
{
    // Pictures of more than a stride of the end's looks, a file's and a generated one, made
    // while the thread's end is asked: nothing of them is made, and nothing is said about them,
    // as it is about a file that is no picture.
    m_Folder.Write("big.bmp", BmpBytes(1024, 1030, [](int x, int) { return x < 512 ? 0x0000FFu : 0x00FF00u; }));
    m_Folder.Write("bad.bmp", "no picture at all");
    const bool wasOn = GetDebugOutputFlag();
    SetDebugOutputFlag(true);
    const struct {
        const char* text;
        bool ending;
        int reports;
    } cases[] = {
        {"big.bmp", true, 0},
        {"<1024*1030:FF0000>", true, 0},
        {"bad.bmp", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_Cells.ClearCgs();
        m_Cells.AddCgs(1, 0);
        CDebugLineCapture capture;
        OpenDebugWindow();
        CScopedThreadEndCheck ending(c.ending ? 1 : 0);
        const std::string text = c.text[0] == '<' ? std::string(c.text) : m_Folder.Engine(c.text);
        LoadCgFromSpec(0, -1, text, m_Cells);
        ASSERT_TRUE(m_Cells.GetCg(0)->m_Image);
        EXPECT_EQ(m_Cells.GetCg(0)->m_Image->GetImpl()->GetPixels(), nullptr);
        EXPECT_EQ(static_cast<int>(capture.Lines().size()), c.reports);
    }
    SetDebugOutputFlag(wasOn);
}

// A line may repeat the line before it 2,000,000 times: each repeat must make what the line makes
// and report what it reports, but the pictures need not be made anew.
TEST_F(CgDefinition, RepeatedLinesMakeAndReportWhatEachLineDoes)
{
    m_Folder.Write("q.bmp", BmpBytes(20, 10, [](int, int) { return 0x00FF00u; }));
    const bool wasOn = GetDebugOutputFlag();
    SetDebugOutputFlag(true);  // the warnings of a missing picture are shown too
    const std::vector<std::string> three(3, "#ALL=0,0");
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int reports;
        int width;  // of picture 0
    } cases[] = {
        {"a generated picture", {"$CGF=\"<16*8:FF0000>\"", "#ALL=0,0", "#ALL=0,0", "#ALL=0,0"}, 0, 16},
        {"a picture file", {"$CGF=\"p.bmp\"", "#ALL=0,0", "#ALL=0,0", "#ALL=0,0"}, 0, 100},
        {"a missing file", {"$CGF=\"none.bmp\"", "#ALL=0,0", "#ALL=0,0", "#ALL=0,0"}, 3, 0},
        {"a bad option", {"$CGF=\":x:p.bmp\"", "#ALL=0,0", "#ALL=0,0", "#ALL=0,0"}, 3, 0},
        {"no such file number", {"$CGF=\"p.bmp\"", "#ALL=0,7", "#ALL=0,7", "#ALL=0,7"}, 3, 0},
        {"no such picture number", {"$CGF=\"p.bmp\"", "#ALL=-1,0", "#ALL=-1,0", "#ALL=-1,0", "#ALL=0,0"}, 3, 100},
        {"a cut", {"$CGF=\"p.bmp\"", "#UNT=0,0,2,1", "#UNT=0,0,2,1"}, 0, 50},
        {"another line between", {"$CGF=\"p.bmp\",\"q.bmp\"", "#ALL=0,0", "#ALL=0,1", "#ALL=0,0", "#ALL=0,1"}, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Cells.ClearCgs();
        CDebugLineCapture capture;
        OpenDebugWindow();  // shows the gated lines too
        Load(c.lines);
        EXPECT_EQ(static_cast<int>(capture.Lines().size()), c.reports);
        int width = -1, height = -1;
        m_Cells.GetCgSize(0, &width, &height);
        EXPECT_EQ(width, c.width);
    }
    SetDebugOutputFlag(wasOn);
    // The cells of a repeated cut share one image, and a write to one shows in no other.
    m_Cells.ClearCgs();
    Load({"$CGF=\"<8*8:000000>\"", "#DIV=0,0,0,0,4,4,2,2", "#DIV=0,0,0,0,4,4,2,2"});
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(m_Cells.GetCg(0)->m_Image, m_Cells.GetCg(i)->m_Image);
    m_Cells.SetCgPixel(1, 0, 0, 0xFFFFFF);
    EXPECT_EQ(m_Cells.GetCgPixel(0, 0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(m_Cells.GetCgPixel(1, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// The game system as a definition asks it: the play is ending once the condition holds.
class CEndingWhen : public CFakeSystemCore {
public:
    explicit CEndingWhen(std::function<bool()> ended) : m_Ended(std::move(ended)) {}
    bool IsEndAsked() override { return m_Ended(); }

private:
    std::function<bool()> m_Ended;
};

TEST_F(CgDefinition, ADefinitionStopsWhereThePlayEnds)
{
    std::vector<std::string> pictures{"$CGF=\"<4*4:FF0000>\""};
    for (int i = 0; i < 1000; ++i)
        pictures.push_back("#ALL=" + std::to_string(i) + ",0");
    {
        // Picture after picture: none after the one made when the play came to its end.
        CEndingWhen ending([&] { return m_Cells.GetCgCount() > 0 && m_Cells.GetCg(0)->m_Image; });
        Load(pictures);
        ASSERT_EQ(m_Cells.GetCgCount(), 1000);
        EXPECT_FALSE(m_Cells.GetCg(1)->m_Image);
        EXPECT_FALSE(m_Cells.GetCg(999)->m_Image);
    }
    // One line cutting a picture file into 1000: cut no further once the first is made.
    {
        m_Cells.ClearCgs();
        CEndingWhen ending([&] { return m_Cells.GetCgCount() > 0 && m_Cells.GetCg(0)->m_Image; });
        Load({"$CGF=\"p.bmp\"", "#DIV=0,0,0,0,1,1,100,10"});
        ASSERT_EQ(m_Cells.GetCgCount(), 1000);
        EXPECT_FALSE(m_Cells.GetCg(999)->m_Image);
    }
    // Offsets of many pictures a line: none after the line that was drawn when it came.
    for (const char* key : {"#SFT=0,10,", "#ALN=0,10,0,0,"}) {
        SCOPED_TRACE(key);
        std::vector<std::string> lines{"$CGF=\"<4*4:FF0000>\"", "#ALL=9,0"};
        for (int i = 1; i <= 1000; ++i)
            lines.push_back(key + std::to_string(i) + "," + std::to_string(i));
        m_Cells.ClearCgs();
        CEndingWhen ending([&] { return m_Cells.GetCgCount() > 0 && m_Cells.GetCg(0)->m_OffsetX != 0; });
        Load(lines);
        EXPECT_EQ(m_Cells.GetCg(9)->m_OffsetX, 1);
        EXPECT_EQ(m_Cells.GetCg(9)->m_OffsetY, 1);
    }
    // A wrong line repeated: reported until the play ends, not a million times over.
    m_Cells.ClearCgs();
    CDebugLineCapture capture;
    std::vector<std::string> wrong{"$CGF=\"<4*4:FF0000>\""};
    wrong.insert(wrong.end(), 1000, "#ALL=-1,0");
    CEndingWhen ending([&] { return capture.Lines().size() >= 3; });
    Load(wrong);
    EXPECT_EQ(capture.Lines().size(), 3u);
}

} // namespace
