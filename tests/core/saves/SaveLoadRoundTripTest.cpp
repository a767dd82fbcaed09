// A whole game saved at a save point and loaded into a fresh game system that plays another
// scene: the script resumes at the save point, the layers show the saved picture and the music
// that was playing when the point was passed comes back from the slot, though the scene after
// the point starts none of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/saves/HugeWord.h"
#include "core/system/QGameSystem.h"
#include "foundation/log/ErrorLog.h"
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
    void Play(QGameSystem& system, const std::string& name, const std::vector<std::string>& lines)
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
    std::string Quoted(const std::string& name) const { return '"' + m_Folder.Engine(name) + '"'; }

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

// Each word of a whole game's slot set to a huge value in turn: a refused slot leaves the
// running game as it was, and an accepted one was read with every length and count as written,
// so that the game saved again has the damaged slot's size (but where the word was part of a
// text: a file name that names no file any more is let go by its player).
TEST_F(SaveLoadRoundTripTest, EachWordOfAWholeGameSetHugeIsRefusedOrReadWithItsLengths)
{
    {
        QGameSystem game;
        Play(game, "Path.qsn", {"@SMD " + Quoted("hill.wav"), "@LCA", "@LLD 0, \"<:C08040:>\"", "@LUD",
                                "@CWT 100000"});
        ASSERT_TRUE(game.SaveSlots.SaveSlot(0, {}));
        game.Term();
    }
    const std::string saved = m_Folder.Read("G.S00");
    QGameSystem game;
    Play(game, "Night.qsn", {"@SMD " + Quoted("night.wav"), "@LLD 0, \"<:101040:>\"", "@LUD", "@CWT 100000"});
    int refused = 0;
    for (std::size_t at = 0; at < saved.size(); at += 4) {
        SCOPED_TRACE(at);
        const std::string damaged = WithHugeWordAt(saved, at);
        if (damaged == saved)
            continue;
        m_Folder.Write("G.S00", damaged);
        const auto running = [&game] {
            QScriptFile* top = game.Runner->GetCallStack().Top();
            return top ? top->GetFileName() : std::string();
        };
        const std::string script = running();
        const std::string tune = game.Bgm->GetFileName();
        const int layers = game.Layers->GetState();
        if (!game.SaveSlots.LoadSlot(0)) {
            ++refused;
            EXPECT_EQ(running(), script);
            EXPECT_EQ(game.Bgm->GetFileName(), tune);
            EXPECT_EQ(game.Layers->GetState(), layers);
            continue;
        }
        ASSERT_TRUE(game.SaveSlots.SaveSlot(0, {}));
        const bool inText = static_cast<unsigned char>(saved[at]) >= 0x20 &&
                            std::all_of(saved.begin() + at, saved.begin() + at + 4,
                                        [](char c) { return c == 0 || static_cast<unsigned char>(c) >= 0x20; });
        if (!inText) {
            EXPECT_EQ(m_Folder.Read("G.S00").size(), damaged.size());
        }
    }
    EXPECT_GT(refused, 0);
    game.Term();
}

// A slot that reads whole but names a script that is not there any more would restart the
// runner in nothing and end the game: it is refused as a damaged one and the game goes on. The
// file layer finds scripts in a pack archive as well.
TEST_F(SaveLoadRoundTripTest, ASlotNamingAScriptThatIsGoneIsRefusedAndTheGameGoesOn)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // of G\Path.qsn, saved at its @LCA
        std::function<void(std::string& slot)> change;
        bool loads;
    };
    const auto remove = [this](const char* name) {
        return [this, name](std::string&) { std::filesystem::remove(m_Folder.Host(name)); };
    };
    const Case cases[] = {
        {"nothing changed", {"@LCA", "@CWT 100000"}, [](std::string&) {}, true},
        {"a bit flipped in the frame's file name",
         {"@LCA", "@CWT 100000"},
         [](std::string& slot) {
             const std::size_t at = slot.find("Path.qsn");
             ASSERT_NE(at, std::string::npos);
             slot[at] ^= 0x01;  // Qath.qsn, the same length
         },
         false},
        {"the script renamed by a new version of the game", {"@LCA", "@CWT 100000"}, remove("G/Path.qsn"), false},
        {"a sub-routine's script gone",
         {"@SBC " + Quoted("G/Sub.qsn") + ",\":S\",1", "@CWT 100000"},
         remove("G/Sub.qsn"),
         false},
        {"the click interrupt's script gone",
         {"@CIT " + Quoted("G/Click.qsn"), "@LCA", "@CWT 100000"},
         remove("G/Click.qsn"),
         false},
        {"the scripts packed into G.dat",
         {"@LCA", "@CWT 100000"},
         [this](std::string&) {
             m_Folder.Write("G.dat", SingleMemberArchive("Path.qsn", m_Folder.Read("G/Path.qsn")));
             std::filesystem::remove_all(m_Folder.Host("G"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_Folder.Host("G.dat"));
        std::filesystem::create_directory(m_Folder.Host("G"));
        m_Folder.Write("G/Sub.qsn", ":S\r\n@LCA\r\n@CWT 100000\r\n");
        m_Folder.Write("G/Click.qsn", "@CWT 100000\r\n");
        {
            QGameSystem game;
            Play(game, "G/Path.qsn", c.lines);
            ASSERT_TRUE(game.SaveSlots.IsSnapshotReady());
            ASSERT_TRUE(game.SaveSlots.SaveSlot(0, {}));
            game.Term();
        }
        std::string slot = m_Folder.Read("G.S00");
        c.change(slot);
        m_Folder.Write("G.S00", slot);

        QGameSystem game;
        Play(game, "Night.qsn", {"@LLD 0, \"<:101040:>\"", "@LUD", "@CWT 100000"});
        EXPECT_EQ(game.SaveSlots.LoadSlot(0), c.loads);
        if (!c.loads) {
            EXPECT_NE(g_ErrorLog.GetLastMessage().find("が壊れています"), std::string::npos);
        }
        Frames(game);  // the game goes on
        const QScriptFile* script = game.Runner->GetCallStack().Top();
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->GetFileName(), m_Folder.Engine(c.loads ? "G/Path.qsn" : "Night.qsn"));
        EXPECT_FALSE(script->m_IsEnd);
        game.Term();
    }
}

}  // namespace
