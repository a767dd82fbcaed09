// The bytes of a whole game's slot file: every subsystem's groups, in their order, as slot files
// written by earlier builds hold them. A game with something in each group (in-memory files,
// system state, hide list, layer effects, a CG motion, a data file and a sub-routine, variables,
// music, voice and an effect sound) saves to the stored file byte for byte, and the stored file
// loads into another game that then saves the stored bytes of the reloaded game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/system/QGameSystem.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/services/FrameTime.h"
#include "layers/manager/QLayerBase.h"
#include "platform/audio/SoundOutput.h"
#include "script/proxy/QProxyFiles.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"

namespace {

const std::string kStoredSlot = std::string(QLS_TEST_FIXTURES) + "/WholeGame.S00";
// The same game loaded and saved again: all as stored but the voice, which had played once and
// comes back prepared, not playing.
const std::string kReloadedSlot = std::string(QLS_TEST_FIXTURES) + "/WholeGame.Reloaded.S00";

std::string ReadHost(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteScript(const char* name, std::initializer_list<const char*> lines)
{
    const std::int32_t file = g_ProxyFiles.AddFile(name);
    for (const char* line : lines)
        g_ProxyFiles.AppendLine(file, line);
}

class SlotLayoutTest : public ::testing::Test {
protected:
    // The sound files are named relative to the working folder, so the slot names no
    // temporary folder.
    void SetUp() override
    {
        // The in-memory files are process-wide and saved whole: files that earlier cases of the
        // program added would be in the slot.
        g_ProxyFiles = QProxyFiles();
        SetSoundOutputKind(SoundOutputKind::Null);
        m_Previous = std::filesystem::current_path();
        m_PreviousBase = GetCurrentDirectoryPath();
        std::filesystem::current_path(m_Folder.Host());
        // The file layer keeps the base folder it first saw: it must be this case's folder.
        InitCurrentDirectoryPath();
        m_Folder.Write("hill.wav", IndexWave(44100));
        m_Folder.Write("voice.wav", IndexWave(44100));
        m_Folder.Write("hit.wav", IndexWave(44100));
        m_Folder.Write("se.qse", "$SEF=\"hit.wav\"\r\n");
        WriteScript(":values.qdt", {"#DT3=1,2,3,4,5", "$DT6=\"p\",\"q\""});
        WriteScript(":sub.qsn", {":S", "@LCA", "@CWT 100000"});
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_Previous);
        SetCurrentDirectoryPath(m_PreviousBase);
        g_ProxyFiles = QProxyFiles();
        SetFrameTime(0);
        SetSoundOutputKind(SoundOutputKind::System);
    }

    // Starts the game on a script and runs frames of a fixed length (the effects' timers are
    // saved) until the script waits.
    void Play(QGameSystem& game, std::initializer_list<const char*> lines)
    {
        WriteScript(":golden.qsn", lines);
        game.SystemStr = "golden";
        game.LastOnButton = {3, 1, 4};
        game.SaveMessage[0] = "chapter one";
        game.EnvPath.StartScript = ":golden.qsn";
        game.Init(nullptr);
        game.EnvPath.UserPrefix = m_Folder.Engine("G.");
        for (int frame = 0; frame < 8; ++frame) {
            SetFrameTime(20);
            ASSERT_TRUE(game.Update());
            game.Layers->Update();
        }
    }

    // The slot file of slot 0 against a stored one; on a difference the written bytes stay
    // beside the test program.
    void ExpectStoredBytes(const std::string& fixture, const std::string& what)
    {
        const std::string written = m_Folder.Read("G.S00");
        const std::string stored = ReadHost(fixture);
        if (written != stored)
            std::ofstream(std::string(QLS_TEST_BINARY_DIR) + "/WholeGame." + what + ".S00", std::ios::binary) << written;
        ASSERT_FALSE(stored.empty()) << fixture;
        EXPECT_EQ(written.size(), stored.size()) << what;
        EXPECT_TRUE(written == stored) << what << ": the slot's bytes differ from " << fixture;
    }

    CTempFolder m_Folder;
    std::filesystem::path m_Previous;
    std::string m_PreviousBase;
};

TEST_F(SlotLayoutTest, AWholeGameSavesToTheStoredBytesAndLoadsBackToThem)
{
    {
        QGameSystem game;
        Play(game, {"@CDF #x[4],$txt", "@CFM $txt=\"golden\"", "@SMD \"hill.wav\"", "@SVD \"voice.wav\"",
                    "@SEL \"se.qse\"", "@SEP 0", "@FDF \":values.qdt\",3", "@FDN #x[0],#x[1]", "@LSH 1,2",
                    "@LLD 0, \"<:C08040:>\"", "@LUD", "@LFA 3, 4, 0, 0, 1000, 12, 8", "@LFA 1, 2, 100, 0", "@LFS",
                    "@LPG \"<64*48:00FF00>\"", "@LPA 1, 200, 0, 0, 64, 48, 0, 0, 32, 24, 0",
                    "@SBC \":sub.qsn\",\":S\",1", "@CED"});
        ASSERT_TRUE(game.SaveSlots.IsSnapshotReady());   // taken in the sub-routine
        ASSERT_TRUE(game.SaveSlots.SaveSlot(0, {}));
        ExpectStoredBytes(kStoredSlot, "saved");
        game.Term();
    }
    // Another game loads the stored file; its snapshot is the loaded game.
    std::filesystem::copy_file(kStoredSlot, m_Folder.Host("G.S00"), std::filesystem::copy_options::overwrite_existing);
    QGameSystem game;
    Play(game, {"@CWT 100000"});
    ASSERT_TRUE(game.SaveSlots.LoadSlot(0));
    ASSERT_TRUE(game.SaveSlots.SaveSlot(0, {}));
    ExpectStoredBytes(kReloadedSlot, "loaded");
    game.Term();
}

}  // namespace
