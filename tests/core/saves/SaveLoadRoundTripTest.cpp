// A whole game saved at a save point and loaded into a fresh game system that plays another
// scene: the script resumes at the save point, the layers show the saved picture and the music
// that was playing when the point was passed comes back from the slot, though the scene after
// the point starts none of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/saves/HugeWord.h"
#include "core/system/QGameSystem.h"
#include "foundation/log/ErrorLog.h"
#include "layers/layer/QLayer.h"
#include "layers/manager/QLayerBase.h"
#include "platform/audio/SoundOutput.h"
#include "platform/dialog/MessageBox.h"
#include "script/file/QScriptFile.h"
#include "core/saves/InMemorySavePage.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "sound/players/BgmPlayer.h"
#include "support/FifoWatchdog.h"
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
        PlayScript(system, m_Folder.Engine(name));
    }
    void PlayScript(QGameSystem& system, const std::string& startScript)
    {
        system.EnvPath.StartScript = startScript;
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

// The little-endian word at byte offset at.
// Answers every box with Yes (or OK) and keeps what each asked; returns the responder it replaced.
MessageBoxResponder AnswerYesAndKeepBoxes(std::vector<CMessageBoxRequest>& shown)
{
    return SetMessageBoxResponder([&shown](const CMessageBoxRequest& request) {
        shown.push_back(request);
        return request.buttons == QMessageBoxButtons::Ok ? kAnswerOk : kAnswerYes;
    });
}

std::uint32_t WordAt(const std::string& bytes, std::size_t at)
{
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return word;
}

// Slot 0's bytes rewritten without its "SCF" groups and with the "SFL" count 0: a game saved with
// no script at all.
std::string WithoutCallFrames(const std::string& slot)
{
    const auto word = [](std::uint32_t value) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const std::uint32_t count = WordAt(slot, 0);
    std::string lengths, groups;
    std::uint32_t kept = 0;
    std::size_t at = 4 + 4 * std::size_t{count};
    for (std::uint32_t g = 0; g < count; ++g) {
        const std::uint32_t length = WordAt(slot, 4 + 4 * std::size_t{g});
        std::string group = slot.substr(at, 4 * std::size_t{length});
        at += group.size();
        if (group.compare(0, 4, std::string("SCF\0", 4)) == 0)
            continue;
        if (group.compare(0, 4, std::string("SFL\0", 4)) == 0)
            group.replace(8, 4, word(0));
        ++kept;
        lengths += word(length);
        groups += group;
    }
    return word(kept) + lengths + groups;
}

// Slot 0's bytes with the first text that begins with marker made length bytes long (its words and
// its group's length with it): a text no script could have stored.
std::string WithTextOfLength(const std::string& slot, const std::string& marker, std::size_t length)
{
    const auto word = [](std::size_t value) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const std::size_t at = slot.find(marker);
    if (at == std::string::npos)
        return slot;
    const std::size_t oldWords = WordAt(slot, at - 4);
    const std::size_t newWords = length / 4 + 1;
    std::string text(4 * newWords, '\0');
    text.replace(0, length, std::string(length, 'x'));
    std::string changed = slot.substr(0, at - 4) + word(newWords) + text + slot.substr(at + 4 * oldWords);
    // The group that holds the text grows by the words it gained.
    const std::uint32_t count = WordAt(slot, 0);
    std::size_t groupAt = 4 + 4 * std::size_t{count};
    for (std::uint32_t g = 0; g < count; ++g) {
        const std::size_t groupLength = WordAt(slot, 4 + 4 * std::size_t{g});
        if (at < groupAt + 4 * groupLength) {
            changed.replace(4 + 4 * std::size_t{g}, 4, word(groupLength + newWords - oldWords));
            break;
        }
        groupAt += 4 * groupLength;
    }
    return changed;
}

// A slot that reads whole but whose script cannot resume (a script that is not there any more,
// in-memory or on disk, a line past the script's end, no script at all) would restart the runner
// in nothing and end the game: it is refused as a damaged one, the refusal names the script that
// is gone, and the game goes on. So is a slot holding a text no script could have stored. What the
// game itself can save loads: a script in a pack archive or in memory, a caller waiting at its own
// end for a sub-routine, a text at the string bound.
TEST_F(SaveLoadRoundTripTest, ASlotNamingAScriptThatIsGoneIsRefusedAndTheGameGoesOn)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // of G\Path.qsn (or the in-memory script), saved at an @LCA
        std::function<void(std::string& slot)> change;
        bool loads;
        std::string top = "G/Path.qsn";  // the running script after the load
        std::string reason = {};         // of the refusal, when one is given
        bool inMemory = false;           // the script lives among the in-memory files
    };
    const auto remove = [this](const char* name) {
        return [this, name](std::string&) { std::filesystem::remove(m_Folder.Host(name)); };
    };
    // The first byte of a name the slot holds made ':': an in-memory file that is nowhere.
    const auto colonFor = [this](const char* name) {
        return [this, name](std::string& slot) {
            const std::size_t at = slot.find(m_Folder.Engine(name));
            ASSERT_NE(at, std::string::npos);
            slot[at] = ':';
        };
    };
    const auto colonName = [this](const char* name) {
        std::string colon = ":";
        colon += m_Folder.Engine(name).substr(1);
        return colon;
    };
    const auto gone = [](const std::string& shown) { return "スクリプト " + shown + " が見つかりません。"; };
    // The offset of the frame's resume line in the slot: the word after the frame's file name,
    // which the save point leaves at line 1.
    const auto frameLineAt = [this](const std::string& slot) {
        const std::size_t name = slot.find(m_Folder.Engine("G/Path.qsn"));
        if (name == std::string::npos || name < 4) {
            ADD_FAILURE() << "the slot holds no frame of G/Path.qsn";
            return std::size_t{0};
        }
        const std::size_t line = name + 4 * std::size_t{WordAt(slot, name - 4)};
        EXPECT_EQ(WordAt(slot, line), 1u);
        return line;
    };
    const std::vector<std::string> savePoint = {"@LCA", "@CWT 100000"};
    const std::string callSub = "@SBC " + Quoted("G/Sub.qsn") + ",\":S\",1";
    const Case cases[] = {
        {"nothing changed", savePoint, [](std::string&) {}, true},
        {"a bit flipped in the frame's file name",
         savePoint,
         [](std::string& slot) {
             const std::size_t at = slot.find("Path.qsn");
             ASSERT_NE(at, std::string::npos);
             slot[at] ^= 0x01;  // Qath.qsn, the same length
         },
         false},
        {"the script renamed by a new version of the game", savePoint, remove("G/Path.qsn"), false, "",
         gone(m_Folder.Host("G/Path.qsn"))},
        {"a sub-routine's script gone", {callSub, "@CWT 100000"}, remove("G/Sub.qsn"), false, "",
         gone(m_Folder.Host("G/Sub.qsn"))},
        {"the click interrupt's script gone", {"@CIT " + Quoted("G/Click.qsn"), "@LCA", "@CWT 100000"},
         remove("G/Click.qsn"), false, "", gone(m_Folder.Host("G/Click.qsn"))},
        {"the scripts packed into G.dat",
         savePoint,
         [this](std::string&) {
             m_Folder.Write("G.dat", SingleMemberArchive("Path.qsn", m_Folder.Read("G/Path.qsn")));
             std::filesystem::remove_all(m_Folder.Host("G"));
         },
         true},
        {"the frame's file name made an in-memory name", savePoint, colonFor("G/Path.qsn"), false, "",
         gone(colonName("G/Path.qsn"))},
        {"the click interrupt's file name made an in-memory name",
         {"@CIT " + Quoted("G/Click.qsn"), "@LCA", "@CWT 100000"}, colonFor("G/Click.qsn"), false, "",
         gone(colonName("G/Click.qsn"))},
        {"the frame's line with a bit flipped past the script's end",
         savePoint,
         [&frameLineAt](std::string& slot) { slot[frameLineAt(slot) + 2] ^= 0x10; },  // 1 + 2^20
         false, "", "スクリプト " + m_Folder.Host("G/Path.qsn") + " に再開する行がありません。"},
        {"the frame's line one past the script's end",
         savePoint,
         [this, &frameLineAt](std::string& slot) {
             const std::size_t line = frameLineAt(slot);
             QScriptFile script;
             ASSERT_TRUE(script.Load(m_Folder.Engine("G/Path.qsn"), -1));
             const std::uint32_t past = static_cast<std::uint32_t>(script.GetLineCount() + 1);
             for (int i = 0; i < 4; ++i)
                 slot[line + static_cast<std::size_t>(i)] = static_cast<char>(past >> (8 * i));
         },
         false, "", "スクリプト " + m_Folder.Host("G/Path.qsn") + " に再開する行がありません。"},
        {"no script at all", savePoint, [](std::string& slot) { slot = WithoutCallFrames(slot); }, false},
        {"a text at the string bound",
         {"@CDF $w", "@CFM $w=\"LOCALTEXT\"", "@LCA", "@CWT 100000"},
         [](std::string& slot) {
             ASSERT_NE(slot.find("LOCALTEXT"), std::string::npos);
             slot = WithTextOfLength(slot, "LOCALTEXT", 4194304);
         },
         true},
        {"a text one byte over the string bound",
         {"@CDF $w", "@CFM $w=\"LOCALTEXT\"", "@LCA", "@CWT 100000"},
         [](std::string& slot) {
             ASSERT_NE(slot.find("LOCALTEXT"), std::string::npos);
             slot = WithTextOfLength(slot, "LOCALTEXT", 4194305);
         },
         false, "", "文字列が長すぎます(4194304 バイトまで)。"},
        {"saved in a sub-routine", {callSub, "@CWT 100000"}, [](std::string&) {}, true, "G/Sub.qsn"},
        {"the caller waiting at its own end", {callSub}, [](std::string&) {}, true, "G/Sub.qsn"},
        {"saved in an in-memory script loaded by a run that has not made it",
         savePoint,
         [](std::string&) { g_ProxyFiles = QProxyFiles(); },
         true, ":SavedScene.qsn", "", true},
    };
    const QProxyFiles inMemoryBefore = g_ProxyFiles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_Folder.Host("G.dat"));
        std::filesystem::create_directory(m_Folder.Host("G"));
        m_Folder.Write("G/Sub.qsn", ":S\r\n@LCA\r\n@CWT 100000\r\n");
        m_Folder.Write("G/Click.qsn", "@CWT 100000\r\n");
        {
            QGameSystem game;
            if (c.inMemory) {
                const std::int32_t file = g_ProxyFiles.AddFile(":SavedScene.qsn");
                for (const std::string& line : c.lines)
                    g_ProxyFiles.AppendLine(file, line);
                PlayScript(game, ":SavedScene.qsn");
            } else {
                Play(game, "G/Path.qsn", c.lines);
            }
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
            if (!c.reason.empty()) {
                EXPECT_EQ(game.SaveSlots.GetFailureReason(), c.reason);
            }
        }
        Frames(game);  // the game goes on
        const QScriptFile* script = game.Runner->GetCallStack().Top();
        ASSERT_NE(script, nullptr);
        const std::string top = c.top.front() == ':' ? c.top : m_Folder.Engine(c.top);
        EXPECT_EQ(script->GetFileName(), c.loads ? top : m_Folder.Engine("Night.qsn"));
        EXPECT_FALSE(script->m_IsEnd);
        game.Term();
    }
    g_ProxyFiles = inMemoryBefore;
}

// The player's side of a refused slot: the quick load asks, the slot names a script that a new
// version of the game renamed, and the error box says which; the game plays on where it stood.
TEST_F(SaveLoadRoundTripTest, AQuickLoadOfASlotWhoseScriptIsGoneSaysWhichAndTheGamePlaysOn)
{
    // A page whose quick modes have no pictures of their own: they ask in a box.
    const std::string page = InMemorySavePage(":quickbox.qsv", 2);
    std::filesystem::create_directory(m_Folder.Host("G"));
    {
        QGameSystem game;
        Play(game, "G/Path.qsn", {"@LCA", "@CWT 100000"});
        ASSERT_TRUE(game.SaveSlots.SaveSlot(0, {}));
        game.Term();
    }
    std::filesystem::remove(m_Folder.Host("G/Path.qsn"));

    std::vector<CMessageBoxRequest> shown;
    const MessageBoxResponder previous = AnswerYesAndKeepBoxes(shown);
    QGameSystem game;
    game.EnvPath.QsvPath = page;
    Play(game, "Night.qsn", {"@LLD 0, \"<:101040:>\"", "@LUD", "@CWT 100000"});
    game.RequestQuickLoad();
    Frames(game);
    SetMessageBoxResponder(previous);
    Frames(game);  // the page is taken down
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "クイックロードしますか？");
    EXPECT_EQ(shown[1].kind, QMessageBoxKind::Error);
    EXPECT_EQ(shown[1].caption, "エラー");
    EXPECT_EQ(shown[1].text, "ロードできませんでした。\nセーブファイル " + m_Folder.Host("G.S00") +
                                 " を読めないか、壊れています。\nスクリプト " + m_Folder.Host("G/Path.qsn") +
                                 " が見つかりません。");
    EXPECT_EQ(game.Layers->GetState(), QLayerBase::kIdle);
    const QScriptFile* script = game.Runner->GetCallStack().Top();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetFileName(), m_Folder.Engine("Night.qsn"));
    EXPECT_EQ(game.Layers->GetLayer(0)->GetShownName(), "<:101040:>");
    game.Term();
}

// A quick save or quick load that meets a FIFO under the quick slot's name says so in its failure
// box, without waiting for the FIFO's other end, and leaves the FIFO; the game plays on.
TEST_F(SaveLoadRoundTripTest, AQuickSaveOrLoadOverAFifoSaysSoAndLeavesIt)
{
    const std::string page = InMemorySavePage(":quickbox.qsv", 2);
    const std::string fifo = m_Folder.Host("G.S00");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        bool save;
        std::string asked;
        std::string told;
    };
    const Case cases[] = {
        {true, "クイックセーブしますか？",
         "セーブできませんでした。\nセーブファイル " + fifo + " に書き込めません。\nこのファイルは通常のファイルではありません。"},
        {false, "クイックロードしますか？",
         "ロードできませんでした。\nセーブファイル " + fifo +
             " を読めないか、壊れています。\nこのファイルは通常のファイルではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        std::vector<CMessageBoxRequest> shown;
        const MessageBoxResponder previous = AnswerYesAndKeepBoxes(shown);
        QGameSystem game;
        game.EnvPath.QsvPath = page;
        Play(game, "Night.qsn", {"@LCA", "@CWT 100000"});
        if (c.save)
            game.RequestQuickSave();
        else
            game.RequestQuickLoad();
        EXPECT_FALSE(WatchdogHadToFreeTheFifo(fifo, [&] { Frames(game); }));
        SetMessageBoxResponder(previous);
        Frames(game);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, c.asked);
        EXPECT_EQ(shown[1].kind, QMessageBoxKind::Error);
        EXPECT_EQ(shown[1].text, c.told);
        EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
        const QScriptFile* script = game.Runner->GetCallStack().Top();
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->GetFileName(), m_Folder.Engine("Night.qsn"));
        EXPECT_FALSE(script->m_IsEnd);
        game.Term();
    }
}

}  // namespace
