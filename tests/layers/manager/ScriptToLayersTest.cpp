// The script runner's layer commands reaching the real layer manager.
#include <gtest/gtest.h>

#include "foundation/services/FrameTime.h"
#include "graphics/screen/DirectDraw.h"
#include "layers/LayerTestScene.h"
#include "layers/manager/QLayerBase.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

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

} // namespace
