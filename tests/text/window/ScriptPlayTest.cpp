// A script file (code page 932, CR LF lines) played through the script runner and the layer
// manager: its text lines appear in the text window letter by letter, wait for clicks and
// pages, and advance by themselves in automatic mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WindowScene.h"
#include "layers/manager/QLayerBase.h"
#include "platform/fs/HostPath.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"
#include "support/TempFolder.h"
#include "text/contents/TextContentMakers.h"
#include "text/window/QQdgFile.h"
#include "text/window/QQtxFile.h"

namespace {

class ScriptPlayTest : public WindowScene {
protected:
    void SetUp() override
    {
        WindowScene::SetUp();
        RegisterTextContentMakers();
        m_Layers.ResizeSurfaces();
        m_Runner = std::make_unique<QScriptRunner>(m_Scope, QScriptRunnerLinks{.layers = &m_Layers, .input = m_Input.get()});
        const std::int32_t window = g_ProxyFiles.AddFile(":novel.qtx");
        for (const char* line : {"$CGF=\"<600*120:000040:160>\"", "#ALL=0,0", "#TFC=0,1,2", "#TXA=10,10,580,100",
                                 "$TDF=\"<SIZE=20>\"", "#TBP=0,0,0,0"})
            g_ProxyFiles.AppendLine(window, line);
    }
    void TearDown() override
    {
        m_Runner.reset();
        WindowScene::TearDown();
    }

    // Writes the script into a folder of its own (removed with the case), CR LF lines, and
    // starts it.
    void Start(const std::vector<std::string>& lines)
    {
        const std::string folder = m_Scripts.Host("novel" + std::to_string(++m_Started));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        {
            std::ofstream out(folder + "/Start.qsn", std::ios::binary);
            for (const std::string& line : lines)
                out << line << "\r\n";
        }
        std::string engine;
        HostToEnginePath(folder + "/Start.qsn", engine);
        m_Runner->StartScript(engine);
    }
    // One frame as the game core runs it: the input, the script while the layers are idle,
    // then the layers.
    void Frame(const QKeys& keys = {})
    {
        Input(keys);
        if (m_Layers.IsIdle())
            m_Runner->Run();
        m_Layers.Update();
    }
    QQtxFile* Window()
    {
        QLayer* layer = m_Layers.GetLayer(1);
        return layer && layer->GetShownKind() == kContentTextWindow ? static_cast<QQtxFile*>(&layer->GetShownContent())
                                                                    : nullptr;
    }
    int Phase() { return Window() ? Window()->GetState().Phase : -2; }
    // Frames until the window waits in that phase; false when it never does.
    bool RunUntil(int phase, int limit = 300)
    {
        for (int i = 0; i < limit; ++i) {
            if (Phase() == phase)
                return true;
            Frame();
        }
        return false;
    }

    QLayerBase m_Layers;
    QScope m_Scope;
    std::unique_ptr<QScriptRunner> m_Runner;
    CTempFolder m_Scripts;  // outlives the runner, which is reset in TearDown
    int m_Started = 0;
};

TEST_F(ScriptPlayTest, APageWithTagsWaitsForClicksAndAutomaticModeAdvancesTheNext)
{
    m_Settings.TextSpeed = 10;  // 25 ms a letter: one a frame
    Start({"; the sample page", "@LLD 0, \"<:203048:>\"", "@LLD 1, \":novel.qtx\"", "@LUD",
           "こんにちは。<C>これは<SIZE=28>見本<SIZE=20>のページです。#", "自動で進むページです。#",
           "@CWT 100000"});
    ASSERT_TRUE(RunUntil(kPhaseClickWait));
    QCellControl& cells = m_Layers.GetLayer(1)->GetShownCellControl();
    const int base = 3;  // background, text cell, wait icon
    EXPECT_EQ(cells.GetHandleCount() - base, 6);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Phase(), kPhaseClickWait);  // waits for the click
    Frame({.decide = true});
    ASSERT_TRUE(RunUntil(kPhasePageWait));
    EXPECT_EQ(cells.GetHandleCount() - base, 18);
    Frame({.decide = true});
    EXPECT_EQ(cells.GetHandleCount() - base, 0);

    m_Settings.AutoMode = true;
    ASSERT_TRUE(RunUntil(kPhasePageWait));
    EXPECT_EQ(cells.GetHandleCount() - base, 11);
    // No click: the page goes after its automatic wait, and the script runs on.
    ASSERT_TRUE(RunUntil(kPhaseIdle, 60));
    EXPECT_EQ(cells.GetHandleCount() - base, 0);
    EXPECT_FALSE(m_Layers.IsBusy());
}

TEST_F(ScriptPlayTest, TheWindowReachesTheManagerThatHoldsItsLayer)
{
    // A cancel while the window waits for a click hides the layers the manager was told to hide.
    m_Settings.TextSpeed = 0;
    m_Layers.SetSystemHideLayers({0, 1});
    Start({"@LLD 0, \"<:203048:>\"", "@LLD 1, \":novel.qtx\"", "@LUD", "待ちます。<C>次です。#", "@CWT 100000"});
    ASSERT_TRUE(RunUntil(kPhaseClickWait));
    ASSERT_EQ(m_Layers.GetState(), QLayerBase::kIdle);
    Frame({.cancel = true});
    EXPECT_EQ(m_Layers.GetState(), QLayerBase::kLayersHidden);
    EXPECT_FALSE(m_Layers.GetLayer(1)->AreCellsShown());
    Frame({.decide = true});
    EXPECT_EQ(m_Layers.GetState(), QLayerBase::kIdle);
    EXPECT_TRUE(m_Layers.GetLayer(1)->AreCellsShown());
}

TEST_F(ScriptPlayTest, AChoiceThroughTheTwoWayDialogSetsTheLastSelectionAndTheScriptFollowsIt)
{
    m_Settings.TextSpeed = 0;
    m_Core.LastSelect = -1;
    Start({"@LLD 1, \":novel.qtx\"", "@LUD", "@LDT 46, 64", "@LDG 200, 150, \":TwoSel.qdg\", \"どこへ?町?丘?\"",
           "@CJS -100, \":A\", \":B\"", ":A", "町です。#", "@CWT 100000", ":B", "丘です。#", "@CWT 100000"});
    QQdgFile* dialog = nullptr;
    for (int i = 0; i < 100 && !dialog; ++i) {
        Frame();
        const int n = m_Layers.FindLayerByKind(kContentDialog);
        if (n >= 0 && m_Layers.GetState() == QLayerBase::kDialogOpen)
            dialog = static_cast<QQdgFile*>(&m_Layers.GetLayer(n)->GetShownContent());
    }
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetState().ChoiceItems.size(), 2u);
    const QChoiceItem item = dialog->GetState().ChoiceItems[1];
    PushMouseMotion(m_Window.get(), 200 + item.x + 4, 150 + item.y + item.height / 2, false, false);
    Frame();
    PushMouseButton(m_Window.get(), 200 + item.x + 4, 150 + item.y + item.height / 2, true, true);
    Frame();
    PushMouseButton(m_Window.get(), 200 + item.x + 4, 150 + item.y + item.height / 2, true, false);
    ASSERT_TRUE(RunUntil(kPhasePageWait));
    EXPECT_EQ(m_Core.LastSelect, 101);
    EXPECT_EQ(m_Layers.FindLayerByKind(kContentDialog), -1);
    EXPECT_EQ(m_Layers.GetLayer(1)->GetShownCellControl().GetHandleCount() - 3, 4);  // 丘です。
}

} // namespace
