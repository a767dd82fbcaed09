// A whole game saved at a save point and loaded into a fresh game system that plays another
// scene: the script resumes at the save point, the layers show the saved picture and the music
// that was playing when the point was passed comes back from the slot, though the scene after
// the point starts none of its own.
#include <gtest/gtest.h>

#include "core/system/QGameSystem.h"
#include "layers/layer/QLayer.h"
#include "layers/manager/QLayerBase.h"
#include "platform/audio/SoundOutput.h"
#include "script/file/QScriptFile.h"
#include "script/runner/QScriptRunner.h"
#include "sound/players/BgmPlayer.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"

namespace {

class SaveLoadRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSoundOutputKind(SoundOutputKind::Null);
        m_Folder.Write("hill.wav", IndexWave(44100));
        m_Folder.Write("night.wav", IndexWave(44100));
    }
    void TearDown() override { SetSoundOutputKind(SoundOutputKind::System); }

    // Starts a game system on script lines and runs frames until it waits.
    void Play(QGameSystem& system, const std::string& name, std::initializer_list<std::string> lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        m_Folder.Write(name, text);
        system.EnvPath.StartScript = m_Folder.Engine(name);
        system.Init(nullptr);
        system.EnvPath.UserPrefix = m_Folder.Engine("G.");
        Frames(system);
    }
    static void Frames(QGameSystem& system)
    {
        for (int frame = 0; frame < 5; ++frame) {
            ASSERT_TRUE(system.Update());
            system.Draw();
        }
    }
    std::string Quoted(const std::string& name) const { return "\"" + m_Folder.Engine(name) + "\""; }

    CTempFolder m_Folder;
};

TEST_F(SaveLoadRoundTripTest, TheSavePointsSceneComesBackWithTheTuneThatPlayedThere)
{
    {
        QGameSystem game;
        // The hill's tune starts, then the path scene's save point: it draws but plays nothing.
        Play(game, "Path.qsn", {"@SMD " + Quoted("hill.wav"), "@LCA", "@LLD 0, \"<:C08040:>\"", "@LUD",
                                "@CWT 100000"});
        ASSERT_TRUE(game.SaveSlots.IsSnapshotReady());   // taken at the @LCA
        ASSERT_TRUE(game.SaveSlots.SaveSlot(0, {}));
        game.Term();
    }
    QGameSystem game;
    Play(game, "Night.qsn", {"@SMD " + Quoted("night.wav"), "@LLD 0, \"<:101040:>\"", "@LUD", "@CWT 100000"});
    ASSERT_EQ(game.Bgm->GetFileName(), m_Folder.Engine("night.wav"));
    ASSERT_TRUE(game.SaveSlots.LoadSlot(0));
    Frames(game);

    QScriptFile* script = game.Runner->GetCallStack().Top();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetFileName(), m_Folder.Engine("Path.qsn"));
    EXPECT_EQ(script->GetSourceLine(script->m_ExecLine), 5);   // waiting in the path's @CWT again
    EXPECT_EQ(game.Layers->GetLayer(0)->GetShownName(), "<:C08040:>");
    EXPECT_EQ(game.Bgm->GetFileName(), m_Folder.Engine("hill.wav"));
    EXPECT_TRUE(game.Bgm->IsPlaying());
    game.Term();
}

}  // namespace
