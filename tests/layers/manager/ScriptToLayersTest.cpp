// The script runner's layer commands reaching the real layer manager.
#include <gtest/gtest.h>

#include "foundation/services/FrameTime.h"
#include "graphics/screen/DirectDraw.h"
#include "layers/LayerTestScene.h"
#include "layers/manager/QLayerBase.h"
#include <vector>
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"
#include "support/TempFolder.h"

namespace {

class ScriptToLayers : public LayerScene {
protected:
    // One frame as the game core runs it: the script while the layers are idle, then the layers.
    void Frame()
    {
        if (m_Layers.IsIdle())
            m_Runner.Run();
        m_Layers.Update();
    }

    QLayerBase m_Layers;
    QScope m_Scope;
    QScriptRunner m_Runner{m_Scope, QScriptRunnerLinks{.layers = &m_Layers}};
};

TEST_F(ScriptToLayers, PicturesLoadSwapUnderATransitionAndShow)
{
    SetFrameTime(20);
    m_Layers.ResizeSurfaces();
    const std::int32_t file = g_ProxyFiles.AddFile(":layers.qsn");
    for (const char* line : {"@LLD 0, \"<:000080:>\"", "@LLP 2, 100, 50, \"<40*20:FF0000>\"", "@LUT 46, 128",
                             "@LUD", "@LUT 0, 0", "@LCL 2", "@LUD", "@CWT 100000"})
        g_ProxyFiles.AppendLine(file, line);
    m_Runner.StartScript(":layers.qsn");
    Frame();  // loads both, starts the two-frame cross-fade
    EXPECT_EQ(QLayerBase::kTransition, m_Layers.GetState());
    Frame();
    Frame();
    EXPECT_EQ(0xFF0000u, Pixel(110, 60));
    EXPECT_EQ(0x000080u, Pixel(10, 10));
    Frame();  // the discarded layer 2 goes at once
    Frame();
    EXPECT_EQ(-1, m_Layers.GetLayer(2)->GetShownKind());
    EXPECT_EQ(0x000080u, Pixel(110, 60));
    SetFrameTime(0);
}

TEST_F(ScriptToLayers, EffectsAndCgMotionCommandsReachTheManager)
{
    SetFrameTime(100);
    m_Layers.ResizeSurfaces();
    CTempFolder folder;
    folder.Write("cg.bmp", BmpBytes(64, 48, [](int, int) { return 0x00FF00u; }));
    const std::string picture = "@LPG \"" + folder.Engine("cg.bmp") + "\"";
    const std::int32_t file = g_ProxyFiles.AddFile(":effects.qsn");
    for (const std::string& line : {std::string("@LLD 0, \"<:000080:>\""), std::string("@LUD"),
                                    std::string("@LFA 3, 4, 0, 0, 1000, 12, 8"), std::string("@LFA 1, 2, 100, 0"),
                                    std::string("@LFS"), picture, std::string("@LPA 1, 200, 0, 0, 64, 48, 0, 0, 32, 24, 0"),
                                    std::string("@LUD"), std::string("@CWT 100000")})
        g_ProxyFiles.AppendLine(file, line);
    m_Runner.StartScript(":effects.qsn");
    Frame();  // the picture, instantly
    Frame();  // the effects; "@LFS" ends the frame
    const QLayerEffectList& effects = m_Layers.GetLayerEffects();
    ASSERT_EQ(2, effects.GetCount());
    EXPECT_EQ(1, effects.GetLastLayer(0));
    EXPECT_EQ(QLayerEffect::kWave, effects.GetEffect(0).m_Mode);
    EXPECT_EQ((std::vector<int>{12, 8}), effects.GetEffect(1).m_Opt);
    Frame();  // "@LPG" of a generated picture, its segment and "@LUD": the motion's first 100 ms
    EXPECT_EQ(QLayerBase::kCgMotion, m_Layers.GetState());
    EXPECT_EQ(0x00FF00u, Pixel(320, 240));
    Frame();  // 200 ms: the motion ends, the layers show again
    EXPECT_TRUE(m_Layers.IsIdle());
    SetFrameTime(0);
}

} // namespace
