// The ".qst" content: a definition's on-screen strings on a layer, reached by string number.
#include <gtest/gtest.h>

#include "layers/LayerTestScene.h"
#include "layers/contents/ContentKinds.h"
#include "layers/layer/QLayer.h"
#include "script/scope/QScope.h"
#include "support/FixedLetterRenderer.h"
#include "support/TempFolder.h"
#include "text/contents/QScreenStringContent.h"
#include "text/TextContentScene.h"
#include "text/tags/TextControl.h"

namespace {

// The fixture gives letters their measures, holds the .qst file in its own folder, and loads that
// file into a layer whose content reads values from the scene's scope.
class ScreenStringContent : public TextContentScene<LayerScene> {
protected:
    CFixedLetterRenderer m_Renderer;
    CTempFolder m_Folder;
    QLayer m_Layer;
};

TEST_F(ScreenStringContent, StringsOfTheFileAreShownAndOnlyThoseAnswer)
{
    // $STT lists two strings, "A" and "BB", so the table holds strings 0 and 1.
    m_Folder.Write("s.qst", "$STT=\"A\",\"BB\"\r\n#STP=1,100,50\r\n#STH=0\r\n");
    m_Layer.LoadFile(m_Folder.Engine("s.qst"));
    ASSERT_EQ(m_Layer.GetPreparedKind(), kContentScreenStrings);
    // SwapContents makes the prepared content the shown one. The table is checked on the shown
    // content, while the string calls go through GetActiveContent.
    m_Layer.SwapContents();
    auto& content = static_cast<QScreenStringContent&>(m_Layer.GetShownContent());
    ASSERT_EQ(content.GetTable().Count(), 2);
    int w = -1, h = -1;
    // Width and height start at -1, so a positive result shows that string 1 was measured.
    m_Layer.GetActiveContent().GetStringExtent(1, &w, &h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);

    // The string number equal to the count does nothing and leaves the outputs alone.
    m_Layer.GetActiveContent().SetStringText(2, "C");
    m_Layer.GetActiveContent().SetStringVisible(2, true);
    w = h = -1;
    m_Layer.GetActiveContent().GetStringExtent(2, &w, &h);
    EXPECT_EQ(content.GetTable().Count(), 2);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);

    // String 1 is first measured as "BB", then replaced with "CCC" and refreshed. Three letters
    // must measure wider than two.
    int narrow = 0;
    m_Layer.GetActiveContent().GetStringExtent(1, &narrow, &h);
    m_Layer.GetActiveContent().SetStringText(1, "CCC");
    m_Layer.GetActiveContent().RefreshStrings();
    int wide = 0;
    m_Layer.GetActiveContent().GetStringExtent(1, &wide, &h);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(narrow, 0);
}

} // namespace
