// Layers: content kinds, loading, swapping and discarding.
#include <gtest/gtest.h>

#include "foundation/debug/DebugLineCapture.h"
#include "layers/LayerTestScene.h"
#include "layers/contents/ContentKinds.h"
#include "layers/layer/QLayer.h"

namespace {

// The fixture gives a standalone layer drawing to the LayerScene's target and dirty map.
class Layer : public LayerScene {
protected:
    QLayer m_Layer;
};

TEST(LayerContentKind, ExtensionsGiveKindsIgnoringCase)
{
    CDebugLineCapture capture;
    // Extensions are matched without regard to case. Image extensions, a name with no extension
    // and a generated "<...>" picture all give kind 0. Only the unknown .txt gives -1, and it is
    // the only case that logs a line.
    const std::pair<const char*, int> cases[] = {
        {"a.qan", 1},  {"A.QAN", 1},  {"b.QbT", 2},  {"c.qtx", 3},     {"d.qpb", 4},  {"e.qdg", 5},
        {"f.qst", 6},  {"g.qct", 7},  {"h.qsv", 8},  {"i.qmb", 9},     {"j.qcm", 10}, {"k.bmp", 0},
        {"l.QGA", 0},  {"m.jpg", 0},  {"n.JPEG", 0}, {"dir.x/noext", 0}, {"<:0:>", 0}, {"o.txt", -1},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(kind, LayerContentKind(name)) << name;
    ASSERT_EQ(1u, capture.Lines().size());
    EXPECT_EQ("【エラー】 未知のファイル形式を読み込もうとしています.", capture.Lines()[0]);
}

TEST_F(Layer, ASwapShowsThePreparedPictureAndASecondSwapKeepsIt)
{
    m_Layer.LoadFile("<64*32:FF0000>");
    EXPECT_EQ(0, m_Layer.GetPreparedKind());
    EXPECT_EQ(-1, m_Layer.GetShownKind());
    m_Layer.SwapContents();
    EXPECT_EQ(0, m_Layer.GetShownKind());
    // After a swap the prepared slot reads kContentKeep, so a second swap leaves the shown picture
    // in place.
    EXPECT_EQ(kContentKeep, m_Layer.GetPreparedKind());
    m_Layer.SwapContents();
    int w = 0, h = 0;
    m_Layer.GetActiveContent().GetPictureSize(&w, &h);
    EXPECT_EQ(64, w);
    EXPECT_EQ(32, h);
    EXPECT_FALSE(m_Layer.IsEmpty());
}

TEST_F(Layer, TheSwapMarksTheNewPicturesArea)
{
    m_Layer.LoadFile("<64*32:FF0000>");
    m_Layer.GetActiveContent().SetPosition(100, 100);
    m_Map.Clear();
    // The dirty map is cleared first, so the bounds read afterwards come from the swap alone. They
    // span x 80 to 200, wider than the 64-pixel picture placed at x 100.
    m_Layer.SwapContents();
    RECT bounds;
    m_Map.GetDirtyBounds(bounds);
    EXPECT_EQ(80, bounds.left);
    EXPECT_EQ(200, bounds.right);
    m_Layer.GetShownCellControl().DrawAll();
    EXPECT_EQ(0xFF0000u, Pixel(120, 110));
}

TEST_F(Layer, LoadingTheShownPictureAgainKeepsIt)
{
    m_Layer.LoadFile("<8*8:00FF00>");
    m_Layer.SwapContents();
    QLayerContent* shown = &m_Layer.GetShownContent();
    // Loading the same generated name prepares kContentKeep instead of a new content, and the
    // shown content object stays the same one.
    m_Layer.LoadFile("<8*8:00FF00>");
    EXPECT_EQ(kContentKeep, m_Layer.GetPreparedKind());
    m_Layer.SwapContents();
    EXPECT_EQ(shown, &m_Layer.GetShownContent());
}

TEST_F(Layer, DiscardingThePreparedSlotClearsTheLayerAtTheSwapWithoutADanglingContent)
{
    m_Layer.LoadFile("<8*8:00FF00>");
    m_Layer.SwapContents();
    // The swap after a discard empties the layer. The active content then has to be the empty one,
    // which answers w -1 and kFixedNone.
    m_Layer.DiscardPrepared();
    m_Layer.SwapContents();  // frees the shown picture
    EXPECT_TRUE(m_Layer.IsEmpty());
    EXPECT_EQ(-1, m_Layer.GetShownKind());
    int w = -1, h = -1;
    m_Layer.GetActiveContent().GetPictureSize(&w, &h);  // reaches the empty content, not the freed one
    EXPECT_EQ(-1, w);
    EXPECT_EQ(kFixedNone, m_Layer.GetActiveContent().GetAnimeValue(0));
}

TEST_F(Layer, ASwapAfterADialogFileReachesThePictureItShows)
{
    CDebugLineCapture capture;  // the button file does not exist
    m_Layer.LoadFile("<64*32:FF0000>");
    m_Layer.LoadDialogFile("x.qbt");  // commands now address the dialog's content
    m_Layer.SwapContents();           // the picture shows; the dialog's content is freed
    EXPECT_EQ(&m_Layer.GetShownContent(), &m_Layer.GetActiveContent());
    int w = 0, h = 0;
    m_Layer.GetActiveContent().GetPictureSize(&w, &h);
    EXPECT_EQ(64, w);
    EXPECT_EQ(32, h);
}

TEST_F(Layer, KindsWithoutAContentHereFreeWhatWasPrepared)
{
    CDebugLineCapture capture;
    // Each of these kinds frees the picture loaded just before it, leaving the active content
    // empty with no CGs.
    for (const char* name : {"x.qdg", "x.qsv", "x.txt"}) {
        m_Layer.LoadFile("<8*8:00FF00>");
        m_Layer.LoadFile(name);
        EXPECT_TRUE(m_Layer.GetActiveContent().IsEmpty()) << name;
        EXPECT_EQ(0, m_Layer.GetPreparedCellControl().GetCgCount()) << name;
    }
    m_Layer.SwapContents();
    EXPECT_EQ(-1, m_Layer.GetShownKind());  // the last load was of no known kind
    m_Layer.LoadFile("x.qdg");
    m_Layer.SwapContents();
    // The .qdg swap records kind 5 even though the layer stays empty.
    EXPECT_EQ(5, m_Layer.GetShownKind());  // the kind reads 5 while nothing shows
    EXPECT_TRUE(m_Layer.IsEmpty());
}

TEST_F(Layer, APictureIgnoresCommandsOfOtherKinds)
{
    m_Layer.LoadFile("<8*8:00FF00>");
    // A picture content ignores anime commands: the value stays kFixedNone, and adding draw
    // handles returns -1.
    m_Layer.GetActiveContent().PlayAnime(0);
    EXPECT_EQ(kFixedNone, m_Layer.GetActiveContent().GetAnimeValue(0));
    EXPECT_EQ(-1, m_Layer.GetActiveContent().AddDrawHandles(5));
}

TEST_F(Layer, HiddenCellsDrawNothingUntilShown)
{
    // The target is cleared to 0 first, so any drawing by the hidden cells would show at (2, 2).
    FillTarget(0);
    m_Layer.LoadFile("<8*8:00FF00>");
    m_Layer.SwapContents();
    m_Layer.HideCells();
    EXPECT_FALSE(m_Layer.AreCellsShown());
    m_Layer.GetShownCellControl().DrawAll();
    EXPECT_EQ(0u, Pixel(2, 2));
    m_Layer.ShowCells();
    m_Layer.GetShownCellControl().DrawAll();
    EXPECT_EQ(0x00FF00u, Pixel(2, 2));
}

} // namespace
