// The save slots: the snapshot is what a slot gets, loads are checked whole before anything
// changes, and failures leave the old files and the snapshot.
#include "core/saves/QSaveSlotArchive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/saves/HugeWord.h"
#include "core/system/QGameSystem.h"
#include "foundation/log/ErrorLog.h"
#include "platform/audio/SoundOutput.h"
#include "platform/fs/HostFileFault.h"
#include "script/scope/QScope.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"
#include "sound/players/VoicePlayer.h"
#include "support/FifoWatchdog.h"
#include "support/TempFolder.h"

namespace {

// A game system with its players and no window, whose slot files live in a temporary folder.
class CSlotSystem : public QGameSystem {
public:
    explicit CSlotSystem(const CTempFolder& folder)
    {
        Bgm = std::make_unique<QBgmPlayer>();
        Voice = std::make_unique<QVoicePlayer>();
        SoundEffects = std::make_unique<QSoundEffectPlayer>();
        EnvPath.UserPrefix = folder.Engine("G.");
        EnvPath.QsvPath = "Game.qsv";
    }
};

// A page header of 2048 bytes whose word 0 is its length.
std::vector<std::uint8_t> Header()
{
    std::vector<std::uint8_t> header(2048, 0);
    header[1] = 0x08;  // 2048
    header[4] = 0x7B;  // a year
    return header;
}

class SaveSlotArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { SetSoundOutputKind(SoundOutputKind::Null); }
    void TearDown() override { SetSoundOutputKind(SoundOutputKind::System); }
    std::string File(int slot) const { return m_Folder.Read(SaveSlotFileName("G.", slot)); }
    bool Exists(int slot) const { return std::filesystem::exists(m_Folder.Host(SaveSlotFileName("G.", slot))); }

    CTempFolder m_Folder;
    CSlotSystem m_System{m_Folder};
    QSaveSlotArchive& m_Slots = m_System.SaveSlots;
};

TEST_F(SaveSlotArchiveTest, NothingIsSavedBeforeASnapshotNorOutsideTheSlotNumbers)
{
    EXPECT_FALSE(m_System.CanSave());
    EXPECT_FALSE(m_Slots.SaveSlot(0, {}));
    EXPECT_NE(g_ErrorLog.GetLastMessage().find("QSaveSlots::SaveSlot(0)"), std::string::npos);
    EXPECT_FALSE(Exists(0));
    m_Slots.TakeSnapshot();
    EXPECT_TRUE(m_System.CanSave());
    for (int slot : {-1, 100, 123}) {
        EXPECT_FALSE(m_Slots.SaveSlot(slot, Header()));
        EXPECT_FALSE(m_Slots.LoadSlot(slot));
    }
    EXPECT_FALSE(Exists(0));
    EXPECT_FALSE(Exists(23));
    // Slot 0 takes no header; slots 1 to 99 need one whose word 0 is its length.
    EXPECT_FALSE(m_Slots.SaveSlot(0, Header()));
    EXPECT_FALSE(m_Slots.SaveSlot(4, {}));
    std::vector<std::uint8_t> longer = Header();
    longer.resize(2052);
    EXPECT_FALSE(m_Slots.SaveSlot(4, longer));
    EXPECT_FALSE(Exists(4));
    EXPECT_FALSE(m_Slots.SlotZeroExists());
    EXPECT_TRUE(m_Slots.SaveSlot(0, {}));
    EXPECT_TRUE(m_Slots.SlotZeroExists());
}

TEST_F(SaveSlotArchiveTest, PlayingOnWithoutASavePointSavesTheSameStateAgain)
{
    m_System.SystemStr = "at the save point";
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(0, {}));
    ASSERT_TRUE(m_Slots.SaveSlot(1, Header()));
    const std::string zero = File(0), one = File(1);
    m_System.SystemStr = "played on";
    m_System.InnerResult = 42;
    ASSERT_TRUE(m_Slots.SaveSlot(0, {}));
    ASSERT_TRUE(m_Slots.SaveSlot(1, Header()));
    EXPECT_EQ(File(0), zero);
    EXPECT_EQ(File(1).substr(2048), one.substr(2048));
    EXPECT_EQ(File(1).substr(2048), zero);
}

TEST_F(SaveSlotArchiveTest, LoadingSlotFiveThenSavingSixGivesSixTheGameOfFive)
{
    m_System.SystemStr = "five";
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(5, Header()));
    m_System.SystemStr = "live";
    m_System.SavingEnabled = false;
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.LoadSlot(5));
    EXPECT_EQ(m_System.SystemStr, "five");
    EXPECT_TRUE(m_System.SavingEnabled);
    m_System.SystemStr = "played on";
    ASSERT_TRUE(m_Slots.SaveSlot(6, Header()));
    EXPECT_EQ(File(6).substr(2048), File(5).substr(2048));
}

TEST_F(SaveSlotArchiveTest, ADamagedSlotIsRefusedWholeAndTheSnapshotStays)
{
    m_System.SystemStr = "saved";
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(0, {}));
    ASSERT_TRUE(m_Slots.SaveSlot(5, Header()));
    const std::string zero = File(0), five = File(5);
    std::string offsetPastEnd = five;
    offsetPastEnd[2] = 0x70;
    const std::vector<std::pair<int, std::string>> damaged = {
        {0, zero.substr(0, zero.size() - 4)},         // truncated
        {5, five.substr(0, five.size() - 8)},         // truncated behind its header
        {5, offsetPastEnd},                           // word 0 past the end
        {5, five.substr(0, 1000)},                    // shorter than a header
        {0, std::string("\x01\0\0\0\x03\0\0\0XYZ\0\0\0\0\0", 16)},  // one group, not the game's
    };
    m_System.SystemStr = "snapshot before";
    m_Slots.TakeSnapshot();
    m_System.SystemStr = "live";
    for (const auto& [slot, bytes] : damaged) {
        m_Folder.Write(SaveSlotFileName("G.", slot), bytes);
        EXPECT_FALSE(m_Slots.LoadSlot(slot)) << bytes.size();
        EXPECT_EQ(m_System.SystemStr, "live");
        EXPECT_NE(g_ErrorLog.GetLastMessage().find("QSaveSlots::LoadSlot"), std::string::npos);
        // Named as the player finds it; damage has no more to say than the box does.
        EXPECT_NE(g_ErrorLog.GetLastMessage().find(m_Folder.Host(SaveSlotFileName("G.", slot))), std::string::npos);
        EXPECT_EQ(m_Slots.GetFailureReason(), "");
    }
    // A file that cannot be read says so.
    {
        const CScopedHostFileFault denied(m_Folder.Engine(SaveSlotFileName("G.", 5)), HostFileFault::Open, EACCES);
        EXPECT_FALSE(m_Slots.LoadSlot(5));
        EXPECT_EQ(m_Slots.GetFailureReason(), "このファイルを読めません。");
        EXPECT_EQ(m_System.SystemStr, "live");
    }
    ASSERT_TRUE(m_Slots.SaveSlot(7, Header()));
    m_System.SystemStr = "snapshot before";
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(8, Header()));
    EXPECT_EQ(File(7), File(8));
}

// Every word of the saved game in turn set to a huge value: the load either refuses the slot
// and the game stays as it was, or reads it word for word, so that saving it again gives the
// same bytes but at most the damaged word (a plain number, or a value the reader mends).
TEST_F(SaveSlotArchiveTest, EachWordOfTheGameSetHugeIsRefusedOrReadAsWritten)
{
    m_System.SystemStr = "a text of some length";
    m_System.InnerResultMsg = "done";
    m_System.LastOnButton = {3, 1, 4};
    m_System.SaveMessage[0] = "chapter";
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(5, Header()));
    const std::string saved = File(5);
    constexpr std::size_t kGame = 2048;
    ASSERT_EQ((saved.size() - kGame) % 4, 0u);
    // The word in front of the text: its length in words.
    const std::size_t textCount = saved.find("a text") - 4;
    ASSERT_EQ((textCount - kGame) % 4, 0u);

    m_System.SystemStr = "live";
    m_System.InnerResult = 42;
    int refused = 0;
    for (std::size_t at = kGame; at < saved.size(); at += 4) {
        SCOPED_TRACE(at);
        const std::string damaged = WithHugeWordAt(saved, at);
        if (damaged == saved)
            continue;
        m_Folder.Write(SaveSlotFileName("G.", 5), damaged);
        if (!m_Slots.LoadSlot(5)) {
            ++refused;
            EXPECT_EQ(m_System.SystemStr, "live");
            EXPECT_EQ(m_System.InnerResult, 42);
            EXPECT_NE(g_ErrorLog.GetLastMessage().find("QSaveSlots::LoadSlot(5)"), std::string::npos);
            continue;
        }
        EXPECT_NE(at, textCount) << "a text's length was taken";
        ASSERT_TRUE(m_Slots.SaveSlot(6, Header()));
        const std::string again = File(6);
        ASSERT_EQ(again.size(), damaged.size());
        EXPECT_EQ(again.substr(kGame, at - kGame), damaged.substr(kGame, at - kGame));
        EXPECT_EQ(again.substr(at + 4), damaged.substr(at + 4));
        m_System.SystemStr = "live";
        m_System.InnerResult = 42;
    }
    EXPECT_GT(refused, 0);
    // The slot itself still loads.
    m_Folder.Write(SaveSlotFileName("G.", 5), saved);
    ASSERT_TRUE(m_Slots.LoadSlot(5));
    EXPECT_EQ(m_System.SystemStr, "a text of some length");
    EXPECT_EQ(m_System.LastOnButton, (std::vector<int>{3, 1, 4}));
}

// Single words whose damage keeps every count within its group: the layout no longer reads as
// it was written, so the slot is refused and the game stays.
TEST_F(SaveSlotArchiveTest, ALengthOrCountOffByOneIsRefusedAndTheGameStays)
{
    m_System.SystemStr = "a text of some length";
    m_System.LastOnButton = {3, 1, 4};
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(5, Header()));
    const std::string saved = File(5);
    const auto wordAt = [&](std::size_t at) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<std::uint32_t>(static_cast<unsigned char>(saved[at + i])) << (8 * i);
        return word;
    };
    const auto changed = [&](std::size_t at, int by) {
        std::string bytes = saved;
        const std::uint32_t word = wordAt(at) + static_cast<std::uint32_t>(by);
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(word >> (8 * i));
        return bytes;
    };
    const std::size_t text = saved.find("a text") - 4;
    const std::size_t buttons = saved.find(std::string("\x03\0\0\0\x03\0\0\0\x01\0\0\0", 12));
    ASSERT_NE(buttons, std::string::npos);
    const std::size_t gameLength = 2048 + 4 * 2;  // the group count, then "FPX" and "GAM"
    ASSERT_EQ(wordAt(text), 6u);
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"text one word shorter", changed(text, -1)},
        {"text one word longer", changed(text, 1)},
        {"text of no words", changed(text, -6)},
        {"list one shorter", changed(buttons, -1)},
        {"list one longer", changed(buttons, 1)},
        {"game group one word shorter", changed(gameLength, -1)},
        {"game group one word longer", changed(gameLength, 1)},
        {"game group of another id", changed(saved.find("GAM") + 4, 1)},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        m_System.SystemStr = "live";
        m_Folder.Write(SaveSlotFileName("G.", 5), bytes);
        EXPECT_FALSE(m_Slots.LoadSlot(5));
        EXPECT_EQ(m_System.SystemStr, "live");
        EXPECT_NE(g_ErrorLog.GetLastMessage().find("QSaveSlots::LoadSlot(5)"), std::string::npos);
    }
}

// A count read one too small leaves saved words or whole groups that no reader takes.
TEST_F(SaveSlotArchiveTest, WordsOrGroupsThatNoReaderTakesRefuseTheSlot)
{
    m_System.Scope = std::make_unique<QScope>();
    m_System.Scope->DefineWorld("$WLD", 1);
    m_System.Scope->SetString("world text", "$WLD", 0);
    m_System.Scope->PushLocal();
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(5, Header()));
    const std::string saved = File(5);
    const auto lessByOne = [&](std::size_t at) {
        std::string bytes = saved;
        EXPECT_NE(bytes[at], 0);
        --bytes[at];
        return bytes;
    };
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"the world text list one shorter", lessByOne(saved.find("world text") - 8)},
        {"one local scope fewer", lessByOne(saved.find(std::string("VAR\0\0\0\0\0", 8)) + 8)},
    };
    m_System.Scope->SetString("live", "$WLD", 0);
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        m_Folder.Write(SaveSlotFileName("G.", 5), bytes);
        EXPECT_FALSE(m_Slots.LoadSlot(5));
        EXPECT_EQ(m_System.Scope->GetString(QValue{0, "$WLD"}), "live");
        EXPECT_EQ(m_System.Scope->LocalScope.size(), 2u);
    }
    m_Folder.Write(SaveSlotFileName("G.", 5), saved);
    ASSERT_TRUE(m_Slots.LoadSlot(5));
    EXPECT_EQ(m_System.Scope->GetString(QValue{0, "$WLD"}), "world text");
}

TEST_F(SaveSlotArchiveTest, AFailedWriteIsReportedWithTheSystemsReasonAndLeavesWhatStoodAtTheSlot)
{
    m_Slots.TakeSnapshot();
    // A folder where the slot file would go is no file to replace.
    std::filesystem::create_directories(m_Folder.Host(SaveSlotFileName("G.", 3)) + "/kept");
    EXPECT_FALSE(m_Slots.SaveSlot(3, Header()));
    EXPECT_EQ(m_Slots.GetFailureReason(), "このファイルは通常のファイルではありません。");
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Host(SaveSlotFileName("G.", 3)) + "/kept"));
    // A disk that takes no more: the system's reason, and the slot as it was.
    ASSERT_TRUE(m_Slots.SaveSlot(2, Header()));
    const std::string two = m_Folder.Read(SaveSlotFileName("G.", 2));
    {
        const CScopedHostFileFault full(m_Folder.Engine(SaveSlotFileName("G.", 2)), HostFileFault::Write, ENOSPC);
        EXPECT_FALSE(m_Slots.SaveSlot(2, Header()));
    }
    EXPECT_NE(g_ErrorLog.GetLastMessage().find("QSerialize::Save"), std::string::npos);
    EXPECT_EQ(m_Slots.GetFailureReason(), std::strerror(ENOSPC));
    EXPECT_EQ(m_Folder.Read(SaveSlotFileName("G.", 2)), two);
    m_System.EnvPath.UserPrefix = m_Folder.Engine("missing/G.");
    EXPECT_FALSE(m_Slots.SaveSlot(0, {}));
    EXPECT_EQ(m_Slots.GetFailureReason(), std::strerror(ENOENT));
    m_System.EnvPath.UserPrefix = m_Folder.Engine("G.");
    EXPECT_TRUE(m_Slots.SaveSlot(0, {}));
    EXPECT_EQ(m_Slots.GetFailureReason(), "");
}

// What is neither file nor folder under a slot's name, a FIFO (the quick slot's, as a quick save
// meets it) or a link to one, is refused as a folder is and stays as it was; nothing waits for the
// FIFO's other end. A load says why it failed, and the quick load is offered, so that it can. A
// link that leads nowhere is written through, as a missing slot is written.
TEST_F(SaveSlotArchiveTest, ASlotThatIsNoRegularFileIsRefusedAndStaysAsItWas)
{
    m_Slots.TakeSnapshot();
    const std::string fifo = m_Folder.Host(SaveSlotFileName("G.", 0));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink(fifo, m_Folder.Host(SaveSlotFileName("G.", 3)));
    std::filesystem::create_symlink("Kept.S04", m_Folder.Host(SaveSlotFileName("G.", 4)));
    const bool waited = WatchdogHadToFreeTheFifo(fifo, [&] {
        for (int slot : {0, 3}) {
            SCOPED_TRACE(slot);
            EXPECT_FALSE(m_Slots.SaveSlot(slot, slot == 0 ? std::vector<std::uint8_t>{} : Header()));
            EXPECT_EQ(m_Slots.GetFailureReason(), "このファイルは通常のファイルではありません。");
            EXPECT_EQ(g_ErrorLog.GetLastMessage(), "Err. QSaveSlots::SaveSlot(" + std::to_string(slot) +
                                                       ") セーブファイル " +
                                                       m_Folder.Host(SaveSlotFileName("G.", slot)) +
                                                       ": このファイルは通常のファイルではありません。");
            EXPECT_FALSE(m_Slots.LoadSlot(slot));
            EXPECT_EQ(m_Slots.GetFailureReason(), "このファイルは通常のファイルではありません。");
        }
        EXPECT_TRUE(m_Slots.SlotZeroExists());
    });
    EXPECT_FALSE(waited);
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(m_Folder.Host(SaveSlotFileName("G.", 3))));
    EXPECT_TRUE(m_Slots.SaveSlot(4, Header()));
    EXPECT_EQ(m_Slots.GetFailureReason(), "");
    EXPECT_GT(m_Folder.Read("Kept.S04").size(), 2048u);
}

// The safe write's rename passes over the file's own permission: a slot the player marked
// read-only is refused instead, and stays as it was, mode and all. It still loads.
TEST_F(SaveSlotArchiveTest, ASlotFileMarkedReadOnlyIsNotOverwritten)
{
    namespace fs = std::filesystem;
    m_System.SystemStr = "kept";
    m_Slots.TakeSnapshot();
    ASSERT_TRUE(m_Slots.SaveSlot(0, {}));
    ASSERT_TRUE(m_Slots.SaveSlot(2, Header()));
    const std::string zero = File(0), two = File(2);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (int slot : {0, 2})
        fs::permissions(m_Folder.Host(SaveSlotFileName("G.", slot)), readOnly);
    m_System.SystemStr = "played on";
    m_Slots.TakeSnapshot();
    EXPECT_FALSE(m_Slots.SaveSlot(0, {}));
    EXPECT_EQ(m_Slots.GetFailureReason(), "このファイルは読み取り専用です。");
    EXPECT_NE(g_ErrorLog.GetLastMessage().find(m_Folder.Host(SaveSlotFileName("G.", 0))), std::string::npos);
    EXPECT_FALSE(m_Slots.SaveSlot(2, Header()));
    for (int slot : {0, 2})
        EXPECT_EQ(fs::status(m_Folder.Host(SaveSlotFileName("G.", slot))).permissions(), readOnly) << slot;
    EXPECT_EQ(File(0), zero);
    EXPECT_EQ(File(2), two);
    ASSERT_TRUE(m_Slots.LoadSlot(2));
    EXPECT_EQ(m_System.SystemStr, "kept");
    // Made writable again, it takes the next save.
    fs::permissions(m_Folder.Host(SaveSlotFileName("G.", 0)), fs::perms::owner_write, fs::perm_options::add);
    m_System.SystemStr = "played on";
    m_Slots.TakeSnapshot();
    EXPECT_TRUE(m_Slots.SaveSlot(0, {}));
    EXPECT_NE(File(0), zero);
}

// With no folder to write the per-user files in, a save names each folder that was tried, as the
// player finds it.
TEST_F(SaveSlotArchiveTest, WithNoPlaceForTheSlotsASaveNamesTheFoldersTried)
{
    m_Folder.Write("work", "a file, not a folder");
    m_Folder.Write("data", "a file, not a folder");
    QEnvPath& paths = m_System.EnvPath;
    paths.BaseName = "G.";
    paths.m_WorkingFolder = m_Folder.Engine("work") + "\\";
    paths.m_UserFolderCandidates = {m_Folder.Engine("data") + "\\"};
    paths.m_CandidatesSet = true;
    paths.UserPrefix = paths.FindUserFolder();
    ASSERT_EQ(paths.UserPrefix, "");
    m_Slots.TakeSnapshot();
    EXPECT_FALSE(m_Slots.SaveSlot(0, {}));
    EXPECT_EQ(m_Slots.GetFailureReason(),
              "試したフォルダ:\n" + m_Folder.Host("work") + "\n" + m_Folder.Host("data") + "/QLS");
}

} // namespace
