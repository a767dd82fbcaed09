// The save/load page: its pages and tabs, the slot cells read from the slot headers, saving into
// a slot with its header, the newest slot, and refused pages and definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/app/MessageBox.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/services/SaveSlots.h"
#include "foundation/services/UserSettings.h"
#include "layers/ButtonTestInput.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "platform/dialog/MessageBox.h"
#include "script/proxy/QProxyFiles.h"
#include "support/FakeSystemCore.h"
#include "support/FixedLetterRenderer.h"
#include "support/SavePageLines.h"
#include "support/TempFolder.h"
#include "text/savepage/QQsvFile.h"
#include "text/savepage/SaveSlotHeader.h"

namespace {

// Slot files under a temporary prefix; a save writes the header and a small stand-in game.
class CFakeSlots : public QSaveSlots {
public:
    explicit CFakeSlots(const CTempFolder& folder) : m_Folder(folder), m_Previous(SetSaveSlots(this)) {}
    ~CFakeSlots() override { SetSaveSlots(m_Previous); }
    CFakeSlots(const CFakeSlots&) = delete;
    CFakeSlots& operator=(const CFakeSlots&) = delete;

    void TakeSnapshot() override {}
    bool IsSnapshotReady() const override { return true; }
    bool SaveSlot(int slot, std::span<const std::uint8_t> header) override
    {
        m_Saves.push_back(slot);
        if (m_Fail)
            return false;
        std::string bytes(header.begin(), header.end());
        m_Folder.Write(HostName(slot), bytes + "GAME");
        return true;
    }
    bool LoadSlot(int slot) override
    {
        m_Loads.push_back(slot);
        return !m_Fail;
    }
    std::string GetSlotPrefix() const override { return m_NoPlace ? std::string() : m_Folder.Engine("G."); }
    std::string GetFailureReason() const override { return m_Reason; }
    std::string HostName(int slot) const { return SaveSlotFileName("G.", slot); }

    std::vector<int> m_Saves;
    std::vector<int> m_Loads;
    bool m_Fail = false;
    bool m_NoPlace = false;
    std::string m_Reason;

private:
    const CTempFolder& m_Folder;
    QSaveSlots* m_Previous;
};

// The page definition of PageLines as an in-memory file; each line of changed replaces the next
// line of its key.
std::string PageFile(int columns, int rows, int pages, bool quickPictures = true,
                     const std::vector<std::string>& changed = {})
{
    static int count = 0;
    const std::string name = ":page" + std::to_string(++count) + ".qsv";
    const std::int32_t file = g_ProxyFiles.AddFile(name);
    const std::vector<std::string> lines = SavePageLines(columns, rows, pages, quickPictures);
    std::vector<std::string> replacements = changed;
    const auto key = [](const std::string& line) { return line.substr(0, line.find('=')); };
    for (const std::string& line : lines) {
        const auto other = std::find_if(replacements.begin(), replacements.end(),
                                        [&](const std::string& r) { return key(r) == key(line); });
        if (other == replacements.end()) {
            g_ProxyFiles.AppendLine(file, line);
        } else {
            g_ProxyFiles.AppendLine(file, *other);
            replacements.erase(other);
        }
    }
    return name;
}

// A slot file with a header of that date, a thumbnail of that size and n letters of 20 x 20.
std::string SlotBytes(const QSaveDate& date, int letters, int thumbnailWidth = 96, int thumbnailHeight = 72)
{
    QSlotHeader header;
    header.date = date;
    header.thumbnailWidth = thumbnailWidth;
    header.thumbnailHeight = thumbnailHeight;
    for (int j = 0; j < letters; ++j)
        header.letters.push_back({20 * j, 0, 20, 20});
    const std::vector<std::uint8_t> bytes = MakeSlotHeaderBytes(header, {}, {});
    return std::string(bytes.begin(), bytes.end()) + "GAME";
}

// A slot file whose one letter has that record (and whose word 0 agrees with its size).
std::string SlotWithLetter(const QSaveLetterRecord& letter)
{
    QSlotHeader header;
    header.date = {2021, 1, 1, 0, 0, 0};
    header.thumbnailWidth = 96;
    header.thumbnailHeight = 72;
    header.letters.push_back(letter);
    const std::vector<std::uint8_t> bytes = MakeSlotHeaderBytes(header, {}, {});
    return std::string(bytes.begin(), bytes.end()) + "GAME";
}

std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class SavePageTest : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        m_OldSettings = SetUserSettings(&m_Settings);
        SetFrameTime(20);
    }
    void TearDown() override
    {
        SetUserSettings(m_OldSettings);
        LayerScene::TearDown();
    }
    void Open(QQsvFile& page, const std::string& file, int mode)
    {
        page.AttachCellControl(&m_Cells);
        ASSERT_EQ(page.Load(file), 0);
        page.OpenPage(mode);
        page.Activate();
    }
    // One frame of the page as the layer steps it: the page, then the cell control.
    void Frame(QQsvFile& page)
    {
        page.Update();
        m_Cells.StepAnimations();
        m_Input.EndFrame();
    }
    // Clicks a bound button of the page and runs frames until the page leaves its state.
    void Click(QQsvFile& page, int button) { Press(page, m_Cells, button); }
    // The same for a page on a cell control of its own.
    void Press(QQsvFile& page, QCellControl& cells, int button)
    {
        const QButtonDef* record = cells.GetButtonDef(button);
        ASSERT_NE(record, nullptr) << button;
        m_Input.Click(record->m_X + 1, record->m_Y + 1);
        for (int i = 0; i < 4; ++i) {
            page.Update();
            cells.StepAnimations();
            m_Input.EndFrame();
        }
    }
    void RunUntilIdle(QQsvFile& page)
    {
        for (int i = 0; i < 40 && (page.GetSubState() != 0 || page.IsBusy()); ++i) {
            Frame(page);
            if (page.GetSubState() == 0)
                break;
        }
    }
    std::string Slot(int n) const { return SaveSlotFileName("G.", n); }

    CTempFolder m_Folder;
    CFakeSlots m_Slots{m_Folder};
    QUserSettings m_Settings;
    CFakeSystemCore m_Core;
    CFixedLetterRenderer m_Renderer;
    CFakeButtonInput m_Input;
    QCellControl m_Cells;

private:
    QUserSettings* m_OldSettings = nullptr;
};

TEST_F(SavePageTest, SlotFileNamesTakeTheTwoLastDigitsAndNegativeNamesTheQuickSlot)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "U.S00"}, {7, "U.S07"}, {42, "U.S42"}, {123, "U.S23"}, {-1, "U.SQK"}};
    for (const auto& [slot, name] : cases)
        EXPECT_EQ(SaveSlotFileName("U.", slot), name) << slot;
}

TEST_F(SavePageTest, HeaderWordsDateCellsAndTheChecksOfAReadHeader)
{
    const std::string bytes = SlotBytes({2003, 1, 9, 7, 5, 42}, 10);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::optional<QSlotHeader> header = ParseSlotHeader(span, bytes.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GameOffset(), 45696u);  // 4 x (512 + 96 x 72 + 10 x 20 x 20)
    EXPECT_EQ(bytes.substr(45696), "GAME");
    EXPECT_EQ(header->letters.size(), 10u);
    EXPECT_EQ(MakeDateDigits(header->date, 10, 1, 2),
              (std::array<int, 16>{12, 10, 10, 13, 1, 10, 11, 1, 10, 19, -1, 10, 17, 2, 10, 15}));

    // Damaged headers: each is refused, never read past.
    const auto word = [](std::string text, int index, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            text[static_cast<std::size_t>(4 * index + i)] = static_cast<char>(value >> (8 * i));
        return text;
    };
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"shorter than the header", bytes.substr(0, 2047)},
        {"game offset past the end", bytes.substr(0, 45696)},
        {"offset not the header's length", word(bytes, 0, 2048)},
        {"81 letters", word(bytes, 9, 81)},
        {"thumbnail wider than the largest screen", word(bytes, 7, 4097)},
        {"letter taller than the largest screen", word(bytes, 19, 0x80000000u)},
        {"letter wider than the largest screen, word 0 agreeing", SlotWithLetter({0, 0, 4097, 20})},
        {"letter taller than the largest screen, word 0 agreeing", SlotWithLetter({0, 0, 20, 4097})},
    };
    for (const auto& [what, text] : broken)
        EXPECT_FALSE(ParseSlotHeader(BytesOf(text), text.size())) << what;
    // A letter larger than the game's screen (a letter size up to 1024) is read.
    for (const QSaveLetterRecord& letter : {QSaveLetterRecord{0, 0, 641, 481}, QSaveLetterRecord{0, 0, 4096, 4096}}) {
        const std::string large = SlotWithLetter(letter);
        EXPECT_TRUE(ParseSlotHeader(BytesOf(large), large.size())) << letter.width;
    }

    // Thumbnail sides up to the largest screen's are read on any screen (the page scales its
    // screen up to them): the header alone, in a file as long as its word 0 says.
    const auto headerOnly = [](int thumbnailWidth, int thumbnailHeight, int letterWidth, int letterHeight) {
        QSlotHeader made;
        made.thumbnailWidth = thumbnailWidth;
        made.thumbnailHeight = thumbnailHeight;
        made.letters.push_back({0, 0, letterWidth, letterHeight});
        const std::vector<std::uint8_t> small = MakeSlotHeaderBytes(QSlotHeader{}, {}, {});
        std::string text(small.begin(), small.end());
        const auto put = [&text](int index, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                text[static_cast<std::size_t>(4 * index + i)] = static_cast<char>(value >> (8 * i));
        };
        put(0, static_cast<std::uint32_t>(made.GameOffset()));
        put(7, static_cast<std::uint32_t>(thumbnailWidth));
        put(8, static_cast<std::uint32_t>(thumbnailHeight));
        put(9, 1);
        put(18, static_cast<std::uint32_t>(letterWidth));
        put(19, static_cast<std::uint32_t>(letterHeight));
        return std::make_pair(text, made.GameOffset() + 4);
    };
    for (const auto& [sides, read] : std::vector<std::pair<std::array<int, 4>, bool>>{
             {{800, 600, 20, 20}, true},
             {{4096, 4096, 640, 480}, true},
             {{800, 600, 641, 20}, true},
             {{4097, 600, 20, 20}, false},
             {{800, 4097, 20, 20}, false},
             {{800, 600, 4097, 20}, false}}) {
        SCOPED_TRACE(testing::PrintToString(sides));
        const auto [text, fileSize] = headerOnly(sides[0], sides[1], sides[2], sides[3]);
        const std::optional<QSlotHeader> parsed = ParseSlotHeader(BytesOf(text), fileSize);
        ASSERT_EQ(parsed.has_value(), read);
        if (read) {
            EXPECT_EQ(parsed->thumbnailWidth, sides[0]);
            EXPECT_EQ(parsed->letters.at(0).height, sides[3]);
        }
    }
}

TEST_F(SavePageTest, NewestSlotIsTheLatestDateWithTiesToTheHigherSlotAndADeletedLatestSearches)
{
    QQsvFile page;
    page.AttachCellControl(&m_Cells);
    ASSERT_EQ(page.Load(PageFile(3, 3, 2)), 0);
    m_Folder.Write(Slot(2), SlotBytes({2020, 5, 1, 10, 0, 0}, 0));
    m_Folder.Write(Slot(3), SlotBytes({2021, 5, 1, 10, 0, 0}, 0));
    m_Folder.Write(Slot(7), SlotBytes({2021, 5, 1, 10, 0, 0}, 0));
    m_Folder.Write(Slot(8), "broken");
    m_Folder.Write(Slot(0), SlotBytes({2030, 1, 1, 0, 0, 0}, 0));  // the quick slot is never a candidate
    m_Settings.SaveLatest = 0;
    EXPECT_EQ(page.FindNewestSlot(), 7);
    m_Settings.SaveLatest = 2;
    EXPECT_EQ(page.FindNewestSlot(), 2);
    m_Settings.SaveLatest = 5;  // deleted
    EXPECT_EQ(page.FindNewestSlot(), 7);
    m_Settings.SaveLatest = -1;
    EXPECT_EQ(page.FindNewestSlot(), -1);

    // Two pages of six cells have tabs for slots 1 to 12 only: a newer slot 50 is not searched.
    QQsvFile small;
    small.AttachCellControl(&m_Cells);
    ASSERT_EQ(small.Load(PageFile(3, 2, 2)), 0);
    m_Folder.Write(Slot(50), SlotBytes({2035, 1, 1, 0, 0, 0}, 0));
    m_Settings.SaveLatest = 0;
    EXPECT_EQ(small.FindNewestSlot(), 7);
}

TEST_F(SavePageTest, NineCellsOnElevenPagesShowSlots91To99OnTheLastPage)
{
    QQsvFile page;
    Open(page, PageFile(3, 3, 11), 0);
    m_Folder.Write(Slot(99), SlotBytes({2021, 1, 1, 0, 0, 0}, 2));
    EXPECT_TRUE(page.LoadPage(10));
    EXPECT_EQ(page.GetCurrentPage(), 10);
    EXPECT_TRUE(page.IsCellFilled(8));   // slot 99
    EXPECT_FALSE(page.IsCellFilled(0));  // slot 91
    m_Settings.SaveLatest = 0;
    EXPECT_EQ(page.FindNewestSlot(), 99);  // the last slot of the last page is searched
}

TEST_F(SavePageTest, TenCellsOnTenPagesRefuseTheTenthTabAndKeepThePage)
{
    QQsvFile page;
    const std::string s00 = SlotBytes({2030, 1, 1, 0, 0, 0}, 0);
    m_Folder.Write(Slot(0), s00);
    m_Folder.Write(Slot(3), SlotBytes({2021, 1, 1, 0, 0, 0}, 0));
    Open(page, PageFile(5, 2, 10), 0);
    ASSERT_EQ(page.GetCurrentPage(), 0);
    ASSERT_TRUE(page.IsCellFilled(2));
    // The search ends at slot 99: the quick slot's file, whose name slot 100 would give, is none.
    m_Settings.SaveLatest = 0;
    EXPECT_EQ(page.FindNewestSlot(), 3);
    // The tenth tab is clicked: the page is refused and everything stays.
    Click(page, 109);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "Err. QQsvFile::LoadPage() セーブ・ファイル数が100以上");
    EXPECT_EQ(page.GetCurrentPage(), 0);
    EXPECT_TRUE(m_Cells.IsButtonChecked(100));
    EXPECT_FALSE(m_Cells.IsButtonChecked(109));
    EXPECT_TRUE(page.IsCellFilled(2));
    EXPECT_EQ(m_Folder.Read(Slot(0)), s00);
    // Another tab still works.
    Click(page, 101);
    EXPECT_EQ(page.GetCurrentPage(), 1);
    EXPECT_TRUE(m_Slots.m_Loads.empty());
    EXPECT_TRUE(m_Slots.m_Saves.empty());
}

TEST_F(SavePageTest, SavingIntoAnEmptySlotWritesItsHeaderAndShowsItAndAFailedSaveChangesNothing)
{
    m_Core.SaveMessage[0] = "第一章";
    m_Core.SaveMessage[1] = "森の奥";
    QQsvFile page;
    Open(page, PageFile(3, 3, 2), 1);
    ASSERT_FALSE(page.IsCellFilled(4));

    m_Slots.m_Fail = true;
    Click(page, 204);
    RunUntilIdle(page);
    EXPECT_EQ(m_Slots.m_Saves, std::vector<int>{5});
    EXPECT_FALSE(page.IsCellFilled(4));
    EXPECT_EQ(m_Settings.SaveLatest, -1);  // no save yet: the page found none
    EXPECT_TRUE(page.IsBusy());

    m_Slots.m_Fail = false;
    Click(page, 204);
    RunUntilIdle(page);
    EXPECT_EQ(m_Slots.m_Saves, (std::vector<int>{5, 5}));
    EXPECT_TRUE(page.IsCellFilled(4));
    EXPECT_EQ(m_Settings.SaveLatest, 5);
    const std::optional<QSlotFile> slot = ReadSlotFile(m_Folder.Engine(Slot(5)));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->header.letters.size(), 6u);  // three letters of each message
    EXPECT_EQ(slot->header.thumbnailWidth, 96);
    EXPECT_EQ(m_Folder.Read(Slot(5)).substr(static_cast<std::size_t>(slot->header.GameOffset())), "GAME");
    EXPECT_GE(slot->header.letters[3].y, 60);  // the second message at its own place
    EXPECT_NE(m_Cells.GetHandleCg(page.CellHandle(4)), nullptr);  // the new thumbnail shows

    // A filled slot asks first; Cancel keeps the page open in its list.
    Click(page, 204);
    EXPECT_EQ(page.GetSubState(), 1);
    Click(page, QQsvFile::kCancelButton);
    EXPECT_EQ(page.GetSubState(), 0);
    EXPECT_EQ(m_Slots.m_Saves.size(), 2u);
}

TEST_F(SavePageTest, LoadPageIgnoresEmptySlotsLoadsAFilledOneAndShowsABrokenOneEmpty)
{
    m_Folder.Write(Slot(1), SlotBytes({2021, 1, 1, 0, 0, 0}, 0).substr(0, 3000));
    m_Folder.Write(Slot(2), SlotBytes({2021, 1, 1, 0, 0, 0}, 1));
    QQsvFile page;
    Open(page, PageFile(3, 3, 2), 0);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "エラー(1)：セーブファイルが壊れています.");
    EXPECT_FALSE(page.IsCellFilled(0));
    EXPECT_TRUE(page.IsCellFilled(1));
    Click(page, 202);  // no file: nothing
    EXPECT_EQ(page.GetSubState(), 0);
    // The broken one shows empty, yet its file is there: it asks, and the load says what it finds.
    Click(page, 200);
    ASSERT_EQ(page.GetSubState(), 1);
    Click(page, QQsvFile::kCancelButton);
    ASSERT_EQ(page.GetSubState(), 0);
    Click(page, 201);
    ASSERT_EQ(page.GetSubState(), 1);
    Click(page, QQsvFile::kOkButton);
    RunUntilIdle(page);
    EXPECT_EQ(m_Slots.m_Loads, std::vector<int>{2});
    EXPECT_FALSE(page.IsBusy());
}

TEST_F(SavePageTest, QuickModesConfirmSlotZeroOnThePageOrInABoxOnceThePageTakesInput)
{
    {
        QQsvFile page;
        Open(page, PageFile(3, 3, 2), 3);
        ASSERT_EQ(page.GetSubState(), 1);
        Click(page, QQsvFile::kOkButton);
        RunUntilIdle(page);
        EXPECT_EQ(m_Slots.m_Saves, std::vector<int>{0});
        EXPECT_FALSE(page.IsBusy());
    }
    std::vector<std::string> asked;
    int answer = kAnswerNo;
    MessageBoxResponder previous = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
        asked.push_back(request.text);
        return answer;
    });
    for (int mode : {3, 2}) {
        QCellControl cells;
        QQsvFile page;
        page.AttachCellControl(&cells);
        ASSERT_EQ(page.Load(PageFile(3, 3, 2, false)), 0);
        page.OpenPage(mode);
        page.Update();  // the layer manager steps the page while it opens it
        EXPECT_TRUE(asked.empty());
        page.Activate();
        answer = mode == 3 ? kAnswerYes : kAnswerNo;
        page.Update();
        EXPECT_FALSE(page.IsBusy());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], mode == 3 ? "クイックセーブしますか？" : "クイックロードしますか？");
        asked.clear();
    }
    SetMessageBoxResponder(previous);
    EXPECT_EQ(m_Slots.m_Saves, (std::vector<int>{0, 0}));
    EXPECT_TRUE(m_Slots.m_Loads.empty());
}

// The box names the slot file by its host path and adds the save slots' reason on a line of its
// own. A slot file that exists but cannot be read (cut short, shown as an empty cell) is chosen
// like any other on the load page, and its refusal is told.
TEST_F(SavePageTest, ASaveNotWrittenOrALoadRefusedSaysSoInAnErrorBoxOnEveryPath)
{
    m_Folder.Write(Slot(2), SlotBytes({2021, 1, 1, 0, 0, 0}, 1));
    m_Folder.Write(Slot(3), SlotBytes({2021, 1, 1, 0, 0, 0}, 1).substr(0, 1000));
    std::vector<CMessageBoxRequest> shown;
    MessageBoxResponder previous = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
        shown.push_back(request);
        return kAnswerOk;
    });
    const int errorsBefore = CountErrorMessages();
    m_Slots.m_Fail = true;
    struct Row {
        int mode;
        int button;  // chosen on the slot list; 0 for the quick modes
        int slot;
        std::string reason;  // of the save slots
        bool noPlace;
        std::string text;
    };
    const auto host = [this](int slot) { return m_Folder.Host(Slot(slot)); };
    const std::string gone = "スクリプト G/Start.qsn が見つかりません。";
    const Row rows[] = {
        {0, 201, 2, "", false, "ロードできませんでした。\nセーブファイル " + host(2) + " を読めないか、壊れています。"},
        {0, 201, 2, gone, false,
         "ロードできませんでした。\nセーブファイル " + host(2) + " を読めないか、壊れています。\n" + gone},
        {0, 202, 3, "", false, "ロードできませんでした。\nセーブファイル " + host(3) + " を読めないか、壊れています。"},
        {1, 204, 5, "No space left on device", false,
         "セーブできませんでした。\nセーブファイル " + host(5) + " に書き込めません。\nNo space left on device"},
        {2, 0, 0, "", false, "ロードできませんでした。\nセーブファイル " + host(0) + " を読めないか、壊れています。"},
        {3, 0, 0, "", false, "セーブできませんでした。\nセーブファイル " + host(0) + " に書き込めません。"},
        {3, 0, 0, "試したフォルダ:\n/a\n/b/QLS", true,
         "セーブできませんでした。\nセーブファイルを書き込める場所がありません。\n試したフォルダ:\n/a\n/b/QLS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        shown.clear();
        m_Slots.m_Reason = row.reason;
        m_Slots.m_NoPlace = row.noPlace;
        QQsvFile page;
        Open(page, PageFile(3, 3, 2), row.mode);
        if (row.button != 0)
            Click(page, row.button);
        if (page.GetSubState() == 1)
            Click(page, QQsvFile::kOkButton);
        RunUntilIdle(page);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, QMessageBoxKind::Error);
        EXPECT_EQ(shown[0].caption, "エラー");
        EXPECT_EQ(shown[0].text, row.text);
        EXPECT_EQ(row.mode == 1, page.IsBusy());  // only the save page stays open
    }
    SetMessageBoxResponder(previous);
    // The game goes on: a failed save or load is no failure of the run.
    EXPECT_EQ(CountErrorMessages(), errorsBefore);
    EXPECT_EQ(m_Slots.m_Saves, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(m_Slots.m_Loads, (std::vector<int>{2, 2, 3, 0}));
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Host(Slot(5))));
    EXPECT_EQ(m_Folder.Read(Slot(3)).size(), 1000u);
}

TEST_F(SavePageTest, TheNewestSlotOpensItsOwnPage)
{
    for (const auto& [slot, expected] : std::vector<std::pair<int, int>>{{9, 0}, {10, 1}, {18, 1}}) {
        SCOPED_TRACE(slot);
        for (int n = 1; n <= 18; ++n)
            std::filesystem::remove(m_Folder.Host(Slot(n)));
        m_Folder.Write(Slot(slot), SlotBytes({2021, 1, 1, 0, 0, 0}, 0));
        m_Settings.SaveLatest = 0;
        QCellControl cells;
        QQsvFile page;
        page.AttachCellControl(&cells);
        ASSERT_EQ(page.Load(PageFile(3, 3, 2)), 0);
        page.OpenPage(0);
        EXPECT_EQ(page.GetCurrentPage(), expected);
    }
}

TEST_F(SavePageTest, CellsLieInTheGridOrderAndUpLeadsARowUpOrToTheTab)
{
    // Column by column: cell i in column i / rows, row i % rows.
    {
        QQsvFile page;
        Open(page, PageFile(3, 2, 2, true, {"#SVL=10,30,120,80,3,2,1"}), 1);
        for (int i = 0; i < 6; ++i) {
            const QButtonDef* cell = m_Cells.GetButtonDef(QQsvFile::kFirstCellButton + i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(std::make_pair(cell->m_X, cell->m_Y), std::make_pair(10 + i / 2 * 120, 30 + i % 2 * 80)) << i;
        }
    }
    // Row by row with the tabs side by side: up from the first row is the current page's tab.
    QQsvFile page;
    Open(page, PageFile(3, 2, 2), 1);
    const int ups[] = {100, 100, 100, 200, 201, 202};
    for (int i = 0; i < 6; ++i) {
        const QButtonDef* cell = m_Cells.GetButtonDef(QQsvFile::kFirstCellButton + i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_X, 10 + i % 3 * 120) << i;
        EXPECT_EQ(cell->m_Neighbours[8], ups[i]) << i;
    }
}

// The load page's empty pressed look and sound mark the cells without a save: no file, or a header
// that cannot be read (such a cell is chosen all the same). A save of another thumbnail size is a save.
TEST_F(SavePageTest, TheLoadPagesEmptyPressedLookMarksTheCellsWithoutASave)
{
    m_Folder.Write(Slot(2), SlotBytes({2021, 1, 1, 0, 0, 0}, 0));
    m_Folder.Write(Slot(3), SlotBytes({2021, 1, 1, 0, 0, 0}, 0, 64, 48));  // another thumbnail size
    m_Folder.Write(Slot(4), SlotBytes({2021, 1, 1, 0, 0, 0}, 0).substr(0, 1000));  // cut short
    const std::string file = PageFile(3, 3, 2, true, {"#SVS=0,0,110,70,11,12,13,14,15,16"});
    struct Case {
        int mode;
        int cell;
        int pressed;
        int sound;
    };
    const Case cases[] = {{0, 0, 15, 16}, {0, 1, 12, 14}, {0, 2, 12, 14}, {0, 3, 15, 16}, {1, 0, 12, 14}, {1, 3, 12, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.cell));
        QCellControl cells;
        QQsvFile page;
        page.AttachCellControl(&cells);
        ASSERT_EQ(page.Load(file), 0);
        page.OpenPage(c.mode);
        const QButtonDef* button = cells.GetButtonDef(QQsvFile::kFirstCellButton + c.cell);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->m_Animes[kButtonPressed], c.pressed);
        EXPECT_EQ(button->m_Sounds[kSoundPress], c.sound);
    }
}

TEST_F(SavePageTest, EachModesConfirmationIsCentredOnTheScreenWithItsButtons)
{
    m_Folder.Write(Slot(1), SlotBytes({2021, 1, 1, 0, 0, 0}, 0));
    // The window of mode 1 is wider and taller than the screen by an odd number of pixels.
    const std::string file = PageFile(3, 3, 2, true, {"#SVQ=201,101,-1,0,0,0,-1", "#SVQ=701,481,-1,0,0,0,-1"});
    const std::pair<int, int> okPlaces[] = {{(640 - 201) / 2 + 10, (480 - 101) / 2 + 60}, {-30 + 10, 0 + 60}};
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        QCellControl cells;
        QQsvFile page;
        page.AttachCellControl(&cells);
        ASSERT_EQ(page.Load(file), 0);
        page.OpenPage(mode);
        page.Activate();
        Press(page, cells, QQsvFile::kFirstCellButton);
        ASSERT_EQ(page.GetSubState(), 1);
        const QButtonDef* ok = cells.GetButtonDef(QQsvFile::kOkButton);
        const QButtonDef* cancel = cells.GetButtonDef(QQsvFile::kCancelButton);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(std::make_pair(ok->m_X, ok->m_Y), okPlaces[mode]);
        EXPECT_EQ(std::make_pair(cancel->m_X, cancel->m_Y), std::make_pair(okPlaces[mode].first + 100, okPlaces[mode].second));
    }
}

TEST_F(SavePageTest, TheBusyEffectFadesInAtTwiceTheMillisecondsItRan)
{
    QQsvFile page;
    const int slots = 9, pages = 2;
    Open(page, PageFile(3, 3, pages), 1);
    // The confirmation window's handle, which carries the busy effect, follows the return button.
    const int busy = page.LatestMarkHandle() + slots + pages + 2;
    const QButtonDef* cell = m_Cells.GetButtonDef(QQsvFile::kFirstCellButton);
    ASSERT_NE(cell, nullptr);
    m_Input.Click(cell->m_X + 1, cell->m_Y + 1);
    for (int i = 0; i < 4 && page.GetSubState() != 2; ++i)
        Frame(page);
    ASSERT_EQ(page.GetSubState(), 2);
    std::vector<int> alphas;
    for (int i = 0; i < 8; ++i) {
        Frame(page);
        const QDrawState* state = m_Cells.GetDrawState(busy);
        alphas.push_back(state->m_UseAlpha ? state->m_Alpha : 255);
    }
    EXPECT_EQ(alphas, (std::vector<int>{40, 80, 120, 160, 200, 240, 255, 255}));
}

TEST_F(SavePageTest, SaveMessagesBeyondEightyLettersKeepToTheCellsOwnLetterPictures)
{
    m_Core.SaveMessage[0] = std::string(50, 'A');
    m_Core.SaveMessage[1] = std::string(40, 'B');
    m_Folder.Write(Slot(6), SlotBytes({2021, 1, 1, 0, 0, 0}, 1));
    QQsvFile page;
    Open(page, PageFile(3, 3, 2), 1);
    const QCell* neighbour = m_Cells.GetHandleCg(page.CellHandle(5) + 20);
    ASSERT_NE(neighbour, nullptr);
    ASSERT_EQ(neighbour->m_Text, nullptr);  // read from its slot file
    Click(page, QQsvFile::kFirstCellButton + 4);
    RunUntilIdle(page);
    ASSERT_EQ(m_Slots.m_Saves, std::vector<int>{5});
    const std::optional<QSlotFile> slot = ReadSlotFile(m_Folder.Engine(Slot(5)));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->header.letters.size(), 80u);
    EXPECT_EQ(m_Cells.GetHandleCg(page.CellHandle(5) + 20), neighbour);
    EXPECT_EQ(neighbour->m_Text, nullptr);  // no 81st letter was drawn into it
}

TEST_F(SavePageTest, ASaveOfAnotherThumbnailSizeShowsEmptyYetIsChosenAndLoadedAfterAsking)
{
    m_Folder.Write(Slot(2), SlotBytes({2021, 1, 1, 0, 0, 0}, 1, 64, 48));
    std::string farLetter = SlotBytes({2021, 1, 1, 0, 0, 0}, 1);
    for (int i = 0; i < 4; ++i)
        farLetter[64 + i] = static_cast<char>(INT_MAX >> (8 * i));  // letter 0 at x = INT_MAX
    m_Folder.Write(Slot(4), farLetter);
    QQsvFile page;
    Open(page, PageFile(3, 3, 2), 0);
    EXPECT_FALSE(page.IsCellFilled(1));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "エラー(1)：セーブファイルが壊れています.");
    // The letter that lies nowhere near its cell is left out of the save it belongs to.
    EXPECT_TRUE(page.IsCellFilled(3));
    EXPECT_EQ(m_Cells.GetHandleCg(page.CellHandle(3) + 20), nullptr);
    Click(page, QQsvFile::kFirstCellButton + 1);
    ASSERT_EQ(page.GetSubState(), 1);
    Click(page, QQsvFile::kOkButton);
    RunUntilIdle(page);
    EXPECT_EQ(m_Slots.m_Loads, std::vector<int>{2});
}

TEST_F(SavePageTest, TheSavePageAsksBeforeOverwritingAnyFileOfAnotherThumbnailSizeOrBroken)
{
    m_Folder.Write(Slot(2), SlotBytes({2021, 1, 1, 0, 0, 0}, 1, 64, 48));
    m_Folder.Write(Slot(3), SlotBytes({2021, 1, 1, 0, 0, 0}, 0).substr(0, 3000));  // broken
    QQsvFile page;
    Open(page, PageFile(3, 3, 2), 1);
    for (int cell : {1, 2}) {
        SCOPED_TRACE(cell);
        Click(page, QQsvFile::kFirstCellButton + cell);
        ASSERT_EQ(page.GetSubState(), 1);
        EXPECT_TRUE(m_Slots.m_Saves.empty());
        Click(page, QQsvFile::kCancelButton);
        ASSERT_EQ(page.GetSubState(), 0);
    }
    Click(page, QQsvFile::kFirstCellButton + 1);
    Click(page, QQsvFile::kOkButton);
    RunUntilIdle(page);
    EXPECT_EQ(m_Slots.m_Saves, std::vector<int>{2});
    EXPECT_TRUE(page.IsCellFilled(1));
}

TEST_F(SavePageTest, PlacesFarOffAreHeldWithinTwoToTheTwentyThirdAndAThumbnailWithinTheLargestScreen)
{
    constexpr int kFar = 1 << 23;
    QQsvFile page;
    Open(page, PageFile(2, 1, 2, true,
                        {"#SVG=2147483647,0,20,20,2147483647,0,2,-1,-1,-1,-1,-1", "#SVL=2147483647,-2147483648,2147483647,0,2,1,0"}),
         0);
    EXPECT_EQ(m_Cells.GetButtonDef(QQsvFile::kFirstCellButton)->m_X, kFar);
    EXPECT_EQ(m_Cells.GetButtonDef(QQsvFile::kFirstCellButton)->m_Y, -kFar);
    EXPECT_EQ(m_Cells.GetButtonDef(QQsvFile::kFirstCellButton + 1)->m_X, 2 * kFar);
    EXPECT_EQ(m_Cells.GetButtonDef(QQsvFile::kFirstTabButton + 1)->m_X, 2 * kFar);
    // Places a game uses stay as they are.
    QQsvFile near;
    QCellControl cells;
    near.AttachCellControl(&cells);
    ASSERT_EQ(near.Load(PageFile(2, 1, 2, true, {"#SVL=-100,8000000,120,80,2,1,0"})), 0);
    near.OpenPage(0);
    EXPECT_EQ(cells.GetButtonDef(QQsvFile::kFirstCellButton + 1)->m_X, 20);
    EXPECT_EQ(cells.GetButtonDef(QQsvFile::kFirstCellButton)->m_Y, 8000000);

    // A thumbnail of any size up to the largest screen's is taken, larger than this screen too,
    // and the keys after it are read; a larger or negative one is refused as a wrong key is:
    // the reading stops there and the page goes on without a thumbnail or cell buttons.
    for (const auto& [line, taken] : std::vector<std::pair<std::string, bool>>{
             {"#SVP=0,0,640,480", true},
             {"#SVP=0,0,800,600", true},
             {"#SVP=0,0,4096,4096", true},
             {"#SVP=0,0,4097,72", false},
             {"#SVP=0,0,96,4097", false},
             {"#SVP=0,0,96,-1", false},
             {"#SVP=0,0,2147483647,72", false}}) {
        SCOPED_TRACE(line);
        g_ErrorLog.Printf("-");
        QQsvFile thumbnail;
        QCellControl own;
        thumbnail.AttachCellControl(&own);
        EXPECT_EQ(thumbnail.Load(PageFile(2, 1, 2, true, {line})), 0);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(),
                  taken ? std::string("-") : std::string("QSVファイルの #SVP 行が定義されていないか、誤りがあります."));
        thumbnail.OpenPage(0);
        const QButtonDef* cell = own.GetButtonDef(QQsvFile::kFirstCellButton);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_HitWidth, taken ? 110 : 0);  // #SVS, read after #SVP
    }
}

TEST_F(SavePageTest, AThumbnailAndALetterLargerThanTheScreenAreSavedAndTheSlotShowsAgain)
{
    // The left half of the screen red, the right half blue; a save message of a letter taller
    // than the screen.
    m_Core.SaveMessage[0] = "<SIZE=600>A";
    FillTarget(0x0000FF);
    const RECT left{0, 0, 320, 480};
    m_Target.GetImpl()->Clear(0xFF0000, &left);
    QQsvFile page;
    Open(page, PageFile(3, 3, 2, true, {"#SVP=4,6,800,600"}), 1);
    Click(page, QQsvFile::kFirstCellButton);
    RunUntilIdle(page);
    ASSERT_EQ(m_Slots.m_Saves, std::vector<int>{1});
    const std::optional<QSlotFile> slot = ReadSlotFile(m_Folder.Engine(Slot(1)));
    ASSERT_TRUE(slot);
    EXPECT_EQ(std::make_pair(slot->header.thumbnailWidth, slot->header.thumbnailHeight), std::make_pair(800, 600));
    const auto thumbnailPixel = [&slot](int x, int y) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, slot->bytes.data() + kSlotHeaderBytes + 4 * (std::size_t(y) * 800 + std::size_t(x)), 4);
        return pixel & 0xFFFFFF;
    };
    EXPECT_EQ(thumbnailPixel(395, 590), 0xFF0000u);
    EXPECT_EQ(thumbnailPixel(405, 10), 0x0000FFu);
    EXPECT_EQ(thumbnailPixel(799, 599), 0x0000FFu);
    ASSERT_FALSE(slot->header.letters.empty());
    EXPECT_GT(slot->header.letters[0].height, 480);

    // The load page reads the slot back as the save page wrote it.
    g_ErrorLog.Printf("-");
    QQsvFile load;
    QCellControl cells;
    load.AttachCellControl(&cells);
    ASSERT_EQ(load.Load(PageFile(3, 3, 2, true, {"#SVP=4,6,800,600"})), 0);
    load.OpenPage(0);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "-");
    EXPECT_TRUE(load.IsCellFilled(0));
    const QCell* shown = cells.GetHandleCg(load.CellHandle(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::make_pair(shown->m_Width, shown->m_Height), std::make_pair(800, 600));
}

// Every number of every key at 0, -1, the ends of an int and one past its top, one at a time
// and in all places of its line at once: the page loads (or refuses the grid or a thumbnail
// larger than the screen), opens in the mode the key is for, takes its buttons' answers and
// draws, with no value overflowing (the sanitizers fail this test on the first that does).
TEST_F(SavePageTest, EveryKeyAtTheEndsOfAnIntLoadsOpensAndAnswers)
{
    const std::vector<std::string> values{"0", "-1", "-2147483648", "2147483647", "2147483648"};
    const std::vector<std::string> lines = SavePageLines(2, 1, 2);
    auto split = [](const std::string& line) {
        std::vector<std::string> numbers;
        std::string rest = line.substr(line.find('=') + 1);
        for (std::size_t at; (at = rest.find(',')) != std::string::npos; rest.erase(0, at + 1))
            numbers.push_back(rest.substr(0, at));
        numbers.push_back(rest);
        return numbers;
    };
    auto join = [](const std::string& key, const std::vector<std::string>& numbers) {
        std::string line = key + "=";
        for (std::size_t k = 0; k < numbers.size(); ++k)
            line += (k ? "," : "") + numbers[k];
        return line;
    };
    m_Folder.Write(Slot(1), SlotBytes({2021, 1, 1, 0, 0, 0}, 3));
    int variants = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        if (line.front() != '#')
            continue;
        const std::string key = line.substr(0, line.find('='));
        // The lines of the key before this one go unchanged, so this one is the one replaced.
        std::vector<std::string> before;
        for (std::size_t j = 0; j < index; ++j)
            if (lines[j].rfind(key + "=", 0) == 0)
                before.push_back(lines[j]);
        const int mode = static_cast<int>(before.size()) % 4;
        const std::vector<std::string> numbers = split(line);
        for (const std::string& value : values) {
            for (std::size_t place = 0; place <= numbers.size(); ++place) {
                std::vector<std::string> changed = numbers;
                for (std::size_t k = 0; k < numbers.size(); ++k)
                    if (k == place || place == numbers.size())
                        changed[k] = value;
                SCOPED_TRACE(join(key, changed));
                std::vector<std::string> replaced = before;
                replaced.push_back(join(key, changed));
                QCellControl cells;
                QQsvFile page;
                page.AttachCellControl(&cells);
                g_ErrorLog.Printf("-");
                if (page.Load(PageFile(2, 1, 2, true, replaced)) != 0)
                    continue;
                ++variants;
                // A thumbnail side below 0 or past the largest is refused (the page keeps none):
                // taken, the screen would be captured at millions of pixels, minutes of the run.
                const auto fits = [&](std::size_t k) {
                    const long long side = std::stoll(changed[k]);
                    return side >= 0 && side <= kLargestThumbnailSide;
                };
                if (key == "#SVP" && (!fits(2) || !fits(3)) &&
                    g_ErrorLog.GetLastMessage() != "QSVファイルの #SVP 行が定義されていないか、誤りがあります.") {
                    ADD_FAILURE() << "a thumbnail side out of bounds was taken";
                    continue;
                }
                // The load page shows the filled slot; the save page takes the screen's
                // thumbnail and writes slots with the thumbnail, messages and busy effect.
                const bool saves = key == "#SVP" || key == "#SVT" || key == "#SVV";
                page.OpenPage(before.empty() ? (saves ? 1 : 0) : mode);
                page.Activate();
                for (const int button : {QQsvFile::kFirstCellButton, QQsvFile::kOkButton, QQsvFile::kFirstTabButton + 1,
                                         QQsvFile::kReturnButton}) {
                    if (cells.GetButtonDef(button))
                        Press(page, cells, button);
                    RunUntilIdle(page);
                }
                m_Map.MarkAll();
                cells.DrawAll();
            }
        }
    }
    EXPECT_GT(variants, 800);
}

TEST_F(SavePageTest, ASlotGridWithoutCellsOrAboveNinetyNineIsRefusedNamingItsKey)
{
    for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{0, 3}, {3, -1}, {10, 10}}) {
        QCellControl cells;
        QQsvFile page;
        page.AttachCellControl(&cells);
        EXPECT_EQ(page.Load(PageFile(columns, rows, 2)), 1) << columns << "x" << rows;
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QSVファイルの #SVL 行が定義されていないか、誤りがあります.");
        page.OpenPage(0);
        EXPECT_FALSE(page.IsBusy());
    }
}

} // namespace
