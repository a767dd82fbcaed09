// "@BSW" and "@LDB" of a script waiting on real button and clickable-map layers.
#include <gtest/gtest.h>

#include "foundation/services/FrameTime.h"
#include "layers/ButtonTestInput.h"
#include "layers/LayerTestScene.h"
#include "layers/manager/QLayerBase.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"
#include "support/FakeSystemCore.h"
#include "support/TempFolder.h"

namespace {

class ButtonWait : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        SetFrameTime(20);
        m_Layers.ResizeSurfaces();
        m_Folder.Write("p.bmp", BmpBytes(10, 10, [](int, int) { return 0xFF0000u; }));
        // One push button 1 at (0, 0) of 10 x 10.
        m_Folder.Write("b.qbt", "$CGF=\"p.bmp\"\r\n#ALL=0,0\r\n#BFC=1\r\n#BAB=1,10,10\r\n#BNP=1,0,0,0,0\r\n");
        m_Folder.Write("none.qbt", "$CGF=\"p.bmp\"\r\n#ALL=0,0\r\n#BFC=-1\r\n");
        // One red region at x 20-29: button 48.
        m_Folder.Write("r.bmp", BmpBytes(40, 10, [](int x, int) { return x >= 20 && x < 30 ? 0xFF0000u : 0u; }));
        m_Folder.Write("m.qcm", "$CMG=\"r.bmp\",\"r.bmp\"\r\n");
        m_Core.LastSelect = 77;
    }
    void Start(const std::vector<std::string>& lines)
    {
        const std::int32_t file = g_ProxyFiles.AddFile(":wait.qsn");
        for (const auto& line : lines)
            g_ProxyFiles.AppendLine(file, line);
        m_Runner.StartScript(":wait.qsn");
    }
    std::string Quoted(const std::string& name) { return '"' + m_Folder.Engine(name) + '"'; }
    // One frame as the game core runs it: the script while the layers are idle, then the layers.
    void Frame()
    {
        if (m_Layers.IsIdle())
            m_Runner.Run();
        m_Layers.Update();
        m_Input.EndFrame();
    }

    CFakeButtonInput m_Input;
    CFakeSystemCore m_Core;
    CTempFolder m_Folder;
    QLayerBase m_Layers;
    QScope m_Scope;
    QScriptRunner m_Runner{m_Scope, QScriptRunnerLinks{.layers = &m_Layers}};
};

TEST_F(ButtonWait, WaitsOnTheHigherOfAButtonLayerAtFourAndAMapAtSix)
{
    Start({"@LLD 4, " + Quoted("b.qbt"), "@LLD 6, " + Quoted("m.qcm"), "@LUD", "@BSW", "@LLD 0, \"<:000080:>\"",
           "@LUD", "@CWT 100000"});
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_FALSE(m_Layers.GetLayer(4)->GetShownCellControl().IsButtonInputOn());
    EXPECT_TRUE(m_Layers.GetLayer(6)->GetShownCellControl().IsButtonInputOn());
    // The button of layer 4 takes no input; the script still waits.
    m_Input.Click(5, 5);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(m_Core.LastSelect, 77);
    EXPECT_EQ(m_Layers.GetLayer(0)->GetShownKind(), -1);
    // A click on the map's region decides; the script goes on.
    m_Input.Click(25, 5);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(m_Core.LastSelect, 48);
    EXPECT_EQ(m_Layers.GetLayer(0)->GetShownKind(), 0);
}

TEST_F(ButtonWait, AButtonDialogWithoutButtonsClosesAtOnce)
{
    Start({"@LDB 0, 0, " + Quoted("none.qbt"), "@LLD 0, \"<:000080:>\"", "@LUD", "@CWT 100000"});
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(m_Layers.GetLayer(0)->GetShownKind(), 0);
    EXPECT_EQ(m_Core.LastSelect, 77);
}

} // namespace
