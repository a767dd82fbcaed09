// The ".qan" content: a CG definition and its animation programs shown on a layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/services/FrameTime.h"
#include "layers/LayerTestScene.h"
#include "layers/contents/ContentKinds.h"
#include "layers/layer/QLayer.h"
#include "support/TempFolder.h"

namespace {

// Each test writes a.qan into a temporary folder and loads it onto one QLayer. The frame time is
// set to 20 ms so that animation times come out as whole frame counts, and TearDown puts the old
// value back.
class AnimationContent : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        m_OldFrameTime = GetFrameTime();
        SetFrameTime(20);
        // p.bmp: 20 x 10, the left half red, the right half blue; cut into pictures 0 and 1.
        m_Folder.Write("p.bmp", BmpBytes(20, 10, [](int x, int) { return x < 10 ? 0xFF0000u : 0x0000FFu; }));
        // Picture 0 is the red left half and picture 1 the blue right half. Program 4 shows each
        // for 40 ms, and the colours in ShowsAnAnimationOnALayer show it starting over after
        // picture 1.
        Write({"$CGF=\"p.bmp\"", "#UNT=0,0,2,1", ":4", "@ADR 0,0,0,40", "@ADR 1,0,0,40", "@ALP"});
    }
    void TearDown() override
    {
        SetFrameTime(m_OldFrameTime);
        LayerScene::TearDown();
    }
    void Write(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        m_Folder.Write("a.qan", text);
    }
    // The step comes before the draw, so a Pixel read after Frame sees the picture chosen for that
    // frame.
    void Frame()
    {
        m_Layer.StepFront();
        m_Layer.GetShownCellControl().DrawAll();
    }

    CTempFolder m_Folder;
    QLayer m_Layer;
    int m_OldFrameTime = 0;
};

TEST_F(AnimationContent, ShowsAnAnimationOnALayer)
{
    FillTarget(0);
    // LoadFile fills only the prepared content, and SwapContents makes it the active one, which is
    // why each test swaps before it calls GetActiveContent.
    m_Layer.LoadFile(m_Folder.Engine("a.qan"));
    EXPECT_EQ(kContentAnimation, m_Layer.GetPreparedKind());
    m_Layer.SwapContents();
    m_Layer.GetActiveContent().SetPosition(100, 50);
    // AddDrawHandles returns 0 when it adds handles and -1 when the number asked for is already
    // there.
    EXPECT_EQ(0, m_Layer.GetActiveContent().AddDrawHandles(2));
    EXPECT_EQ(-1, m_Layer.GetActiveContent().AddDrawHandles(1));   // there are enough already
    m_Layer.GetActiveContent().StartAnime(0, 4);
    std::vector<std::uint32_t> colours;
    // Pixel (105, 55) is 5, 5 inside a picture placed at (100, 50). With 2 frames of 20 ms for
    // each 40 ms picture, the colour changes every second frame.
    for (int frame = 0; frame < 6; ++frame) {
        Frame();
        colours.push_back(Pixel(105, 55));
    }
    // 40 ms a picture at 20 ms a frame: red, red, blue, blue, red, red.
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000}));
    QLayerContent& content = m_Layer.GetActiveContent();
    EXPECT_TRUE(content.IsAnimeRunning(0));
    EXPECT_EQ(4, content.GetAnimeNumber(0));
    m_Layer.GetActiveContent().StopAnime(0);
    EXPECT_FALSE(content.IsAnimeRunning(0));
}

TEST_F(AnimationContent, PlacedCellsDrawInZOrder)
{
    FillTarget(0);
    // Programs 0 and 1 each show one picture at (0, 0), so the two overlap and only their z
    // decides which one is seen.
    Write({"$CGF=\"p.bmp\"", "#UNT=0,0,2,1", ":0", "@ADR 0,0,0", "@CED", ":1", "@ADR 1,0,0", "@CED"});
    m_Layer.LoadFile(m_Folder.Engine("a.qan"));
    m_Layer.SwapContents();
    m_Layer.GetActiveContent().AddDrawHandles(2);
    QLayerContent& content = m_Layer.GetActiveContent();
    m_Layer.GetActiveContent().StartAnime(0, 0);
    m_Layer.GetActiveContent().StartAnime(1, 1);
    // The last argument is z, and the higher z draws on top: 3 beats 1 here, then 5 beats 3 after
    // SetCellZ.
    content.PlaceCell(1, 0, 0, 3);
    content.PlaceCell(0, 0, 0, 1);
    Frame();
    EXPECT_EQ(0x0000FFu, Pixel(5, 5));   // handle 1 (z 3) over handle 0 (z 1)
    content.SetCellZ(0, 5);
    Frame();
    EXPECT_EQ(0xFF0000u, Pixel(5, 5));
}

TEST_F(AnimationContent, PictureOperationsReachTheCellControl)
{
    m_Layer.LoadFile(m_Folder.Engine("a.qan"));
    m_Layer.SwapContents();
    QLayerContent& content = m_Layer.GetActiveContent();
    content.AddPictures(4);
    content.CreatePicture(2, 0, 0, 4, 4, 0xFF123456, true);
    m_Layer.GetActiveContent().SetPixel(2, 1, 1, 0xFFABCDEF);
    EXPECT_EQ(0xFFABCDEFu, m_Layer.GetActiveContent().GetPixel(2, 1, 1));
    m_Layer.GetActiveContent().FillPictureRect(2, 0, 0, 1, 4, 0xFF000001);
    EXPECT_EQ(0xFF000001u, m_Layer.GetActiveContent().GetPixel(2, 0, 3));
    content.LoadPicture(3, 5, 6, "<2*2:00FF00>");
    int w = 0, h = 0;
    m_Layer.GetActiveContent().GetCgSize(3, &w, &h);
    EXPECT_EQ(2, w);
    m_Layer.GetActiveContent().CopyPictureRect(3, nullptr, 2, 2, 2);
    EXPECT_EQ(0x00FF00u, m_Layer.GetActiveContent().GetPixel(2, 3, 3) & 0xFFFFFF);
    content.ComposePicture(0, nullptr, 2, nullptr);   // 10 x 10 red into 4 x 4
    EXPECT_EQ(0xFF0000u, m_Layer.GetActiveContent().GetPixel(2, 3, 3) & 0xFFFFFF);
    RECT r{};
    // Picture 1 was cut from the right half of p.bmp, so the returned size is that of the whole
    // 20-pixel-wide image and its rectangle starts at x 10.
    EXPECT_NE(nullptr, content.GetPicturePixels(1, &w, &h, &r));
    EXPECT_EQ(20, w);
    EXPECT_EQ(10, r.left);
}

TEST_F(AnimationContent, AFileThatCannotBeLoadedMakesNoPictures)
{
    // A file that fails to load leaves no pictures, so GetCgSize reports a width of 0 for picture
    // 0.
    m_Layer.LoadFile(m_Folder.Engine("missing.qan"));
    m_Layer.SwapContents();
    int w = -1, h = -1;
    m_Layer.GetActiveContent().GetCgSize(0, &w, &h);
    EXPECT_EQ(0, w);
}

} // namespace
