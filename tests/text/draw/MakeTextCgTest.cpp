#include "text/draw/MakeTextCg.h"

#include <gtest/gtest.h>

#include <optional>

#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "support/CpuLimitedChild.h"
#include "text/draw/QTextDraw.h"
#include "text/fonts/QQftFile.h"

namespace {

// The text drawer, counting the letters it draws.
class CountingRenderer : public ILetterRenderer {
public:
    explicit CountingRenderer(QTextDraw& draw) : m_Draw(draw), m_Previous(SetLetterRenderer(this)) {}
    ~CountingRenderer() override { SetLetterRenderer(m_Previous); }
    void Measure(const QLetterStyle& style, std::int32_t& w, std::int32_t& h) override { m_Draw.Measure(style, w, h); }
    void Draw(const QLetterStyle& style, CDIBSurface32& target) override
    {
        ++m_Draws;
        m_Draw.Draw(style, target);
    }
    int m_Draws = 0;

private:
    QTextDraw& m_Draw;
    ILetterRenderer* m_Previous;
};

class MakeText : public LayerScene {
protected:
    QQftFile m_Fonts;
    QTextDraw m_Draw;
    CountingRenderer m_Counter{m_Draw};
    QCellControl m_Cells;

    static QLetterStyle Letter(const char* text)
    {
        QLetterStyle style;
        style.Font = 0;
        style.Text = text;
        return style;
    }
};

TEST_F(MakeText, EqualLettersAreDrawnOnce)
{
    m_Cells.AddCgs(3, 0);
    m_Cells.SetScreenCg(0);
    MakeTextCg(m_Cells, 0, Letter("あ"));
    MakeTextCg(m_Cells, 1, Letter("あ"));
    EXPECT_EQ(m_Counter.m_Draws, 1);
    const QCell* first = m_Cells.GetCg(0);
    const QCell* second = m_Cells.GetCg(1);
    EXPECT_FALSE(first->m_Screen);
    EXPECT_NE(first->m_Image, second->m_Image);
    EXPECT_TRUE(first->m_Text);
    EXPECT_FALSE(second->m_Text);   // a later search finds the first picture
    EXPECT_EQ(first->m_Width, 28);
    EXPECT_EQ(second->m_Height, 28);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x)
            ASSERT_EQ(m_Cells.GetCgPixel(0, x, y), m_Cells.GetCgPixel(1, x, y));
    EXPECT_TRUE(second->m_Image->HasAlphaChannel());
    EXPECT_FALSE(second->m_ColorKeyFlag);

    // A different look is drawn; a position or speed does not count.
    QLetterStyle moved = Letter("あ");
    moved.X = 50;
    moved.Speed = 10;
    MakeTextCg(m_Cells, 2, moved);
    EXPECT_EQ(m_Counter.m_Draws, 1);
    QLetterStyle bold = Letter("あ");
    bold.Bold = true;
    MakeTextCg(m_Cells, 2, bold);
    EXPECT_EQ(m_Counter.m_Draws, 2);
}

// The equal letter is found whatever came before it: pictures that went away (the others
// moving down), a picture drawn again with another letter.
TEST_F(MakeText, AnEqualLetterIsFoundAfterPicturesMovedOrChanged)
{
    m_Cells.AddCgs(1, 0);
    m_Cells.AddCgs(2, 1);
    MakeTextCg(m_Cells, 0, Letter("い"));
    MakeTextCg(m_Cells, 1, Letter("あ"));
    MakeTextCg(m_Cells, 2, Letter("う"));
    m_Cells.RemoveCgGroup(0);  // "あ" is picture 0 now, "う" picture 1
    m_Cells.AddCgs(2, 2);
    MakeTextCg(m_Cells, 2, Letter("あ"));
    MakeTextCg(m_Cells, 3, Letter("う"));
    EXPECT_EQ(m_Counter.m_Draws, 3);
    MakeTextCg(m_Cells, 1, Letter("え"));  // "う" drawn over: none is left to copy
    MakeTextCg(m_Cells, 3, Letter("う"));
    EXPECT_EQ(m_Counter.m_Draws, 5);
    EXPECT_TRUE(m_Cells.GetCg(3)->m_Text);
}

// 20,000 equal letters, each a copy of the first: the sanitized build makes them in well under a
// second of processor time; when each searched back over every picture it took about 15 s.
TEST_F(MakeText, TwentyThousandEqualLettersEachFindTheFirstAtOnce)
{
    constexpr int kLetters = 20000;
    constexpr int kCpuSeconds = 5;
    const std::optional<int> code = RunWithCpuLimit(kCpuSeconds, [&] {
        m_Cells.AddCgs(kLetters, 0);
        for (int i = 0; i < kLetters; ++i)
            MakeTextCg(m_Cells, i, Letter("あ"));
        return m_Counter.m_Draws == 1 && m_Cells.GetCg(kLetters - 1)->m_Image ? 0 : 1;
    });
    ASSERT_TRUE(code.has_value()) << "not made within " << kCpuSeconds << " s of processor time";
    EXPECT_EQ(*code, 0) << "a letter was drawn twice, or not made";
}

TEST_F(MakeText, ALetterInThePlayersFaceIsDrawnAgainOnceTheFaceChanged)
{
    m_Cells.AddCgs(3, 0);
    QLetterStyle player = Letter("あ");
    player.Font = -1;
    m_Fonts.SetPlayerFace("IPAGothic");
    MakeTextCg(m_Cells, 0, player);
    MakeTextCg(m_Cells, 1, player);
    EXPECT_EQ(m_Counter.m_Draws, 1);
    // The face chosen while the first letter is still shown: the next one is not its copy.
    m_Fonts.SetPlayerFace("IPAMincho");
    MakeTextCg(m_Cells, 2, player);
    EXPECT_EQ(m_Counter.m_Draws, 2);
}

TEST_F(MakeText, FadeFlagFadesThePictureIn)
{
    m_Cells.AddCgs(1, 0);
    QLetterStyle style = Letter("い");
    style.Fade = true;
    MakeTextCg(m_Cells, 0, style);
    const QDrawState& defaults = m_Cells.GetCg(0)->m_Default;
    EXPECT_TRUE(defaults.m_UseFade);
    EXPECT_EQ(defaults.m_FadeLevel, 0);
    EXPECT_EQ(defaults.m_FadeStep, 32);
}

TEST_F(MakeText, AnEmptyTextMakesAnEmptyPicture)
{
    m_Cells.AddCgs(1, 0);
    MakeTextCg(m_Cells, 0, Letter(""));
    EXPECT_EQ(m_Cells.GetCg(0)->m_Width, 0);
    MakeTextCg(m_Cells, 5, Letter("x"));   // no such picture: nothing
}

} // namespace
