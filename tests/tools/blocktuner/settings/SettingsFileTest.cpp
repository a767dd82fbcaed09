/*
 * Tests the BlockTuner settings layer. LoadSettings reads a QLS key file into a QBlockSettings,
 * and SaveSettings checks every enabled value and then rewrites the file in one pass. The
 * NumberInput helpers check edit texts, put them back and make the second game follow. Fixture
 * tests work on Game.qls in a temporary folder and inject read, open, write, close and rename
 * faults through a free function that TearDown resets. The one-pass save is compared byte for byte
 * with a chain of single-key writes and deletes. Defaults, the digit filter, range messages and
 * splitting the about memo are checked as pure functions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "tools/blocktuner/lines/LineFile.h"
#include "tools/blocktuner/lines/ProjectLines.h"
#include "tools/blocktuner/settings/NumberInput.h"
#include "tools/blocktuner/settings/SettingsFile.h"

namespace {

using Texts = std::array<std::string, kDifficultyEditCount>;

// Each test gets its own CTempFolder, and Path, Put and Bytes all point at the same Game.qls in
// it, so a test can write the file, save over it and read the result without building paths.
class SettingsFile : public ::testing::Test {
protected:
    // The fault is set through a free function rather than the fixture, so a test that stops
    // midway would otherwise leave its fault active for the next test.
    void TearDown() override { SetLineFileFaultForTest(QLineFileFault::kNone); }

    std::string Path() const { return m_Folder.Host("Game.qls"); }
    void Put(const std::string& bytes) const { m_Folder.Write("Game.qls", bytes); }
    std::string Bytes() const { return m_Folder.Read("Game.qls"); }

    CTempFolder m_Folder;
};

// Every option on, the about text in three lines.
QBlockSettings AllOn()
{
    // Every field differs from what SetDefaults gives (main ball count "4" against "5", easy "9"
    // against "7"), so a load or save shows exactly which fields it touched.
    QBlockSettings s;
    s.m_Main.m_Texts = {"4", "16", "70", "20", "90"};
    s.m_Main.m_SecondGame = true;
    s.m_Easy.m_Texts = {"9", "10", "60", "10", "60"};
    s.m_Hard.m_Texts = {"1", "30", "95", "30", "95"};
    s.m_EasyMode = s.m_HardMode = true;
    s.m_CdAudio = true;
    s.m_BgmTrack = "3", s.m_StartTrack = "4", s.m_BonusTrack = "5";
    s.m_NextGameOn = true;
    s.m_NextGame = "Stage2";
    s.m_PlayMode = s.m_FirstFullScreen = s.m_StagePos = true;
    s.m_WindowW = "800", s.m_WindowH = "600";
    s.m_BlockW = "32", s.m_BlockH = "16";
    s.m_StageX = "10", s.m_StageY = "20";
    // The embedded double quotes come out doubled in the saved $GCP line, as the save test's
    // expected bytes show.
    s.m_WindowCaption = "崩し \"改\"";
    // The empty middle line checks that an empty $GAB value is written and kept in its place.
    s.m_About = {"第一行", "", "URL"};
    s.m_HomePage = "https://example.org/";
    return s;
}

TEST_F(SettingsFile, LoadsEveryKey)
{
    // The two $GAB lines are split by $GOU, so loading must collect every $GAB line in file order
    // wherever it stands; the caption's doubled quotes decode to single ones.
    Put("; block game\r\n"
        "#UDN=5,15,80,20,80\r\n"
        "#UDE=7,12,80,12,80\r\n"
        "#UDH=3,18,70,18,75\r\n"
        "#UCD=4,5,6\r\n"
        "$UNS=\"Next\"\r\n"
        "#UPM=2\r\n"
        "#GFS=1\r\n"
        "#GWS=800,600\r\n"
        "#UBS=32,16\r\n"
        "#UBP=10,20\r\n"
        "$GCP=\"ブロック \"\"崩し\"\"\"\r\n"
        "$GAB=\"一行目\"\r\n"
        "$GOU=\"https://example.org/\"\r\n"
        "$GAB=\"二行目\"\r\n");
    QBlockSettings s;
    EXPECT_EQ(LoadSettings(Path(), s), QLinesRead::kRead);
    EXPECT_EQ(s.m_Main.m_Texts, (Texts{"5", "15", "80", "20", "80"}));
    // The second game is on when the last two numbers differ from the speed and share: main 20,80
    // against 15,80 is on, easy 12,80 against 12,80 is off, hard 18,75 against 18,70 is on.
    EXPECT_TRUE(s.m_Main.m_SecondGame);
    EXPECT_TRUE(s.m_EasyMode);
    EXPECT_EQ(s.m_Easy.m_Texts, (Texts{"7", "12", "80", "12", "80"}));
    EXPECT_FALSE(s.m_Easy.m_SecondGame);
    EXPECT_TRUE(s.m_HardMode);
    EXPECT_EQ(s.m_Hard.m_Texts, (Texts{"3", "18", "70", "18", "75"}));
    EXPECT_TRUE(s.m_Hard.m_SecondGame);
    // A #UCD line switches CD audio on and fills the three tracks in BGM, start, bonus order.
    EXPECT_TRUE(s.m_CdAudio);
    EXPECT_EQ(s.m_BgmTrack + "," + s.m_StartTrack + "," + s.m_BonusTrack, "4,5,6");
    EXPECT_TRUE(s.m_NextGameOn);
    EXPECT_EQ(s.m_NextGame, "Next");
    // #UPM=2 still switches play mode on; only 0, as the next test shows, leaves it off.
    EXPECT_TRUE(s.m_PlayMode);
    EXPECT_TRUE(s.m_FirstFullScreen);
    EXPECT_EQ(s.m_WindowW + "x" + s.m_WindowH, "800x600");
    EXPECT_EQ(s.m_BlockW + "x" + s.m_BlockH, "32x16");
    EXPECT_TRUE(s.m_StagePos);
    EXPECT_EQ(s.m_StageX + "," + s.m_StageY, "10,20");
    EXPECT_EQ(s.m_WindowCaption, "ブロック \"崩し\"");
    EXPECT_EQ(s.m_About, (std::vector<std::string>{"一行目", "二行目"}));
    EXPECT_EQ(s.m_HomePage, "https://example.org/");
}

TEST_F(SettingsFile, MissingKeysSwitchTheirBoxesOffAndLeaveTheEdits)
{
    // Only #UDN and #UPM exist, so every box whose key is absent must end up off.
    Put("#UDN=5,15,80,15,80\r\n#UPM=0\r\n");
    QBlockSettings s = AllOn();
    LoadSettings(Path(), s);
    EXPECT_EQ(s.m_Main.m_Texts, (Texts{"5", "15", "80", "15", "80"}));
    // 15,80 equals the first speed and share, so the second game is off.
    EXPECT_FALSE(s.m_Main.m_SecondGame);   // second values equal to the first ones
    EXPECT_FALSE(s.m_PlayMode);            // "#UPM=0" with CR LF
    EXPECT_FALSE(s.m_EasyMode);
    EXPECT_FALSE(s.m_HardMode);
    EXPECT_FALSE(s.m_CdAudio);
    EXPECT_FALSE(s.m_NextGameOn);
    EXPECT_FALSE(s.m_FirstFullScreen);
    EXPECT_FALSE(s.m_StagePos);
    EXPECT_TRUE(s.m_About.empty());   // the memo is cleared first
    const QBlockSettings on = AllOn();
    // Edits whose keys are absent keep what AllOn put in them; a load switches boxes off but never
    // resets their values.
    EXPECT_EQ(s.m_Easy.m_Texts, on.m_Easy.m_Texts);
    EXPECT_EQ(s.m_WindowW, "800");
    EXPECT_EQ(s.m_NextGame, "Stage2");
    EXPECT_EQ(s.m_WindowCaption, on.m_WindowCaption);
    EXPECT_EQ(s.m_HomePage, on.m_HomePage);

    // A missing file reports kMissing and leaves the settings exactly as constructed.
    QBlockSettings fresh;
    EXPECT_EQ(LoadSettings(m_Folder.Host("None.qls"), fresh), QLinesRead::kMissing);
    EXPECT_EQ(fresh.m_Main.m_Texts, QBlockSettings().m_Main.m_Texts);
}

TEST_F(SettingsFile, SavesEveryKeyInOrderAndKeepsOtherLines)
{
    // The old $GAB sits third and "$GCP" is last with no newline, so this checks removal of old
    // memo lines and newline repair on a rewritten last line.
    Put("; block game\r\n#GWS=640,480\r\n$GAB=\"old\"\r\n#UPM=0\r\nStart\n$GCP=\"old\"");
    const QSaveResult result = SaveSettings(Path(), AllOn());
    ASSERT_EQ(result.m_Outcome, QSaveResult::kSaved);
    // Existing keys are replaced where they stand (#GWS first, #UPM=0 becomes #UPM=1), the non-key
    // line "Start\n" keeps its LF, and the old $GAB line is dropped. Keys not yet present are
    // appended in a fixed order, with the memo lines just before $GOU.
    EXPECT_EQ(Bytes(),
              "; block game\r\n"
              "#GWS=800,600\r\n"
              "#UPM=1\r\n"
              "Start\n"
              "$GCP=\"崩し \"\"改\"\"\"\r\n"
              "#UDN=4,16,70,20,90\r\n"
              "#UDE=9,10,60,10,60\r\n"
              "#UDH=1,30,95,30,95\r\n"
              "#UCD=3,4,5\r\n"
              "$UNS=\"Stage2\"\r\n"
              "#GFS=1\r\n"
              "#UBS=32,16\r\n"
              "#UBP=10,20\r\n"
              "$GAB=\"第一行\"\r\n"
              "$GAB=\"\"\r\n"
              "$GAB=\"URL\"\r\n"
              "$GOU=\"https://example.org/\"\r\n");

    // Options off: their keys go, the rest stays in place.
    QBlockSettings off = AllOn();
    // Turning these off removes #UDE, #UDH, #UCD, $UNS, #UPM, #GFS, #UBP and every $GAB line;
    // #UDN, #GWS, #UBS, $GCP and $GOU are written whatever the boxes say.
    off.m_EasyMode = off.m_HardMode = off.m_CdAudio = off.m_NextGameOn = false;
    off.m_PlayMode = off.m_FirstFullScreen = off.m_StagePos = false;
    off.m_About.clear();
    ASSERT_EQ(SaveSettings(Path(), off).m_Outcome, QSaveResult::kSaved);
    EXPECT_EQ(Bytes(),
              "; block game\r\n"
              "#GWS=800,600\r\n"
              "Start\n"
              "$GCP=\"崩し \"\"改\"\"\"\r\n"
              "#UDN=4,16,70,20,90\r\n"
              "#UBS=32,16\r\n"
              "$GOU=\"https://example.org/\"\r\n");
}

// The one rewrite gives exactly what thirteen rewrites of the file, one per key, give.
TEST_F(SettingsFile, OneRewriteEqualsThirteenSeparateOnes)
{
    // Both paths start from the same bytes, including a spaced "#UDN = 1" and a last line with no
    // newline, so the comparison holds however such lines are treated.
    const std::string start = "#UBP=1,1\r\n$GOU=\"x\"\r\n#UDN = 1\r\n$GAB=\"a\"\r\n#UDE=1,1,1,1,1\r\n; end";
    // Flipping the boxes both ways makes each optional key be written in one pass and deleted in
    // the other.
    for (const bool on : {true, false}) {
        QBlockSettings s = AllOn();
        s.m_EasyMode = s.m_CdAudio = s.m_StagePos = on;
        s.m_HardMode = s.m_NextGameOn = s.m_PlayMode = !on;
        Put(start);
        ASSERT_EQ(SaveSettings(Path(), s).m_Outcome, QSaveResult::kSaved);
        const std::string once = Bytes();

        const std::string path = m_Folder.Host("Steps.qls");
        m_Folder.Write("Steps.qls", start);
        // Joins with commas only between items, so {"800", "600"} becomes "800,600".
        const auto join = [](std::initializer_list<std::string> texts) {
            std::string value;
            for (const std::string& t : texts)
                value += (value.empty() ? "" : ",") + t;
            return value;
        };
        // Writes the key when its box is on and deletes it otherwise; each single-key step must
        // report success.
        const auto numbers = [&](const char* key, bool enabled, const std::string& value) {
            EXPECT_TRUE(enabled ? WriteValueKey(path, key, value) : DeleteKey(path, key));
        };
        const auto& m = s.m_Main.m_Texts;
        const auto& e = s.m_Easy.m_Texts;
        const auto& h = s.m_Hard.m_Texts;
        // The calls follow the key order of the single rewrite, so keys missing from the start
        // text are appended in the same sequence.
        numbers("#UDN", true, join({m[0], m[1], m[2], m[3], m[4]}));
        numbers("#UDE", s.m_EasyMode, join({e[0], e[1], e[2], e[3], e[4]}));
        numbers("#UDH", s.m_HardMode, join({h[0], h[1], h[2], h[3], h[4]}));
        numbers("#UCD", s.m_CdAudio, join({s.m_BgmTrack, s.m_StartTrack, s.m_BonusTrack}));
        EXPECT_TRUE(s.m_NextGameOn ? WriteStringKey(path, "$UNS", s.m_NextGame) : DeleteKey(path, "$UNS"));
        // Play mode and first full screen are always stored as "1" when on.
        numbers("#UPM", s.m_PlayMode, "1");
        numbers("#GFS", s.m_FirstFullScreen, "1");
        numbers("#GWS", true, join({s.m_WindowW, s.m_WindowH}));
        numbers("#UBS", true, join({s.m_BlockW, s.m_BlockH}));
        numbers("#UBP", s.m_StagePos, join({s.m_StageX, s.m_StageY}));
        EXPECT_TRUE(WriteStringKey(path, "$GCP", s.m_WindowCaption));
        EXPECT_TRUE(WriteLinesKey(path, "$GAB", s.m_About));
        EXPECT_TRUE(WriteStringKey(path, "$GOU", s.m_HomePage));
        EXPECT_EQ(once, m_Folder.Read("Steps.qls")) << "options " << on;
    }
}

// Validation stops at the first bad value in a fixed order, reports its range message with the
// form and edit to focus, and writes nothing.
TEST_F(SettingsFile, TheFirstInvalidNumberStopsTheSave)
{
    Put("#UBS=20,20\r\n");
    // GCC 12 at -O2 and above takes the short literals these changes assign for copies of more
    // than half the address space (-Wstringop-overflow, and -Wrestrict once that one is off): a
    // known false positive of that version, silenced for this table alone.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // change mutates a copy of AllOn; form and edit name where the user is sent back to.
    struct Case {
        const char* what;
        void (*change)(QBlockSettings&);
        QForm form;
        QEdit edit;
        const char* message;
    } const cases[] = {
        {"block width 0", [](QBlockSettings& s) { s.m_BlockW = "0"; }, QForm::kMain, QEdit::kBlockW,
         "1 ～ 99までの整数を入力してください。"},
        {"empty clear share", [](QBlockSettings& s) { s.m_Main.m_Texts[2].clear(); }, QForm::kMain,
         QEdit::kClearPercent, "1 ～ 100までの整数を入力してください。"},
        {"hard speed before window width",
         [](QBlockSettings& s) {
             // Both values are bad, yet the hard form's ball speed is reported, so the hard form
             // is checked before the window size.
             s.m_WindowW = "0";
             s.m_Hard.m_Texts[1] = "100";
         },
         QForm::kHard, QEdit::kBallSpeed, "1 ～ 99までの整数を入力してください。"},
        {"track 257", [](QBlockSettings& s) { s.m_StartTrack = "257"; }, QForm::kMain, QEdit::kStartTrack,
         "0 ～ 256までの整数を入力してください。"},
        {"huge pasted height", [](QBlockSettings& s) { s.m_WindowH = "99999999999999999999999"; }, QForm::kMain,
         QEdit::kWindowH, "1 ～ 99999までの整数を入力してください。"},
        {"stage x with a blank", [](QBlockSettings& s) { s.m_StageX = " 5"; }, QForm::kMain, QEdit::kStageX,
         "0 ～ 99999までの整数を入力してください。"},
    };
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif
    for (const Case& c : cases) {
        QBlockSettings s = AllOn();
        c.change(s);
        const QSaveResult result = SaveSettings(Path(), s);
        EXPECT_EQ(result.m_Outcome, QSaveResult::kInvalid) << c.what;
        EXPECT_EQ(result.m_Message, c.message) << c.what;
        EXPECT_EQ(result.m_Form, c.form) << c.what;
        EXPECT_EQ(result.m_Edit, c.edit) << c.what;
        // No rejected case may touch the file.
        EXPECT_EQ(Bytes(), "#UBS=20,20\r\n") << c.what;
    }

    // Values of a box that is off are not written, so not checked.
    QBlockSettings s = AllOn();
    // With these boxes off, the empty easy count, track 999 and stage Y "x" would each fail if
    // checked.
    s.m_EasyMode = s.m_CdAudio = s.m_StagePos = false;
    s.m_Easy.m_Texts[0] = "";
    s.m_BgmTrack = "999";
    s.m_StageY = "x";
    EXPECT_EQ(SaveSettings(Path(), s).m_Outcome, QSaveResult::kSaved);
}

// The box says why on a line of its own, as the other tools do: the system's reason for the
// step that failed (each fault below fails with EIO), or the line that would be too long.
TEST_F(SettingsFile, AFailedRewriteSaysWhyAndLeavesTheFile)
{
    // Only the read fault adds the read reason before the system text; the later steps give the
    // system text alone, and in every case the original bytes stay.
    Put("#UBS=20,20\r\n; keep\r\n");
    const struct {
        QLineFileFault fault;
        const char* why;
    } cases[] = {
        {QLineFileFault::kRead, "ファイルを読み込めません: Input/output error"},
        {QLineFileFault::kOpen, "Input/output error"},
        {QLineFileFault::kWrite, "Input/output error"},
        {QLineFileFault::kClose, "Input/output error"},
        {QLineFileFault::kRename, "Input/output error"},
    };
    for (const auto& c : cases) {
        SetLineFileFaultForTest(c.fault);
        const QSaveResult result = SaveSettings(Path(), AllOn());
        EXPECT_EQ(result.m_Outcome, QSaveResult::kWriteFailed) << c.why;
        EXPECT_EQ(result.m_Message, std::string("書き込みに失敗しました.\n") + c.why);
        EXPECT_EQ(Bytes(), "#UBS=20,20\r\n; keep\r\n") << c.why;
    }
    SetLineFileFaultForTest(QLineFileFault::kNone);
    QBlockSettings s = AllOn();
    // With the key and quotes added, the $GOU line is longer than kMaxWrittenLineBytes; the file
    // staying unchanged shows the length is refused before any byte is written.
    s.m_HomePage = std::string(kMaxWrittenLineBytes, 'h');   // a line past the runtime's limit
    const QSaveResult result = SaveSettings(Path(), s);
    EXPECT_EQ(result.m_Outcome, QSaveResult::kWriteFailed);
    EXPECT_EQ(result.m_Message, "書き込みに失敗しました.\n書き込む行が長すぎます(99999 バイトまで).");
    EXPECT_EQ(Bytes(), "#UBS=20,20\r\n; keep\r\n");
}

// What took the file's place while the form was open: the reason is the one of that file, never
// one left over from the steps that found it.
TEST_F(SettingsFile, AFileThatCannotBeReadAnyMoreIsNamedWithItsOwnReason)
{
    // A directory yields the system's "Is a directory", while the FIFO's message carries no system
    // reason at all, only a closing period.
    ASSERT_EQ(::mkdir(m_Folder.Host("Folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(m_Folder.Host("Fifo").c_str(), 0644), 0);
    for (const auto& [name, why] : {std::pair{"Folder", "ファイルを読み込めません: Is a directory"},
                                    std::pair{"Fifo", "ファイルを読み込めません."}}) {
        const QSaveResult result = SaveSettings(m_Folder.Host(name), AllOn());
        EXPECT_EQ(result.m_Outcome, QSaveResult::kWriteFailed) << name;
        EXPECT_EQ(result.m_Message, std::string("書き込みに失敗しました.\n") + why);
    }
}

TEST_F(SettingsFile, AFileSizeLimitFailsTheWriteWithItsReason)
{
    const std::string bytes = "#UBS=20,20\r\n; keep\r\n";
    Put(bytes);
    QSaveResult result;
    {
        // The limit lives only inside this block, so it is lifted before Bytes reads the file
        // back.
        CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        result = SaveSettings(Path(), AllOn());
    }
    EXPECT_EQ(result.m_Outcome, QSaveResult::kWriteFailed);
    EXPECT_EQ(result.m_Message, "書き込みに失敗しました.\nFile too large");
    EXPECT_EQ(Bytes(), bytes);
}

TEST(BlockSettingsDefaults, DefaultsOfTheThreeForms)
{
    // Starting from AllOn shows SetDefaults overwrites each field it owns yet keeps the about
    // lines.
    QBlockSettings s = AllOn();
    SetDefaults(s);
    EXPECT_EQ(s.m_Main.m_Texts, (Texts{"5", "15", "80", "15", "80"}));
    EXPECT_EQ(s.m_Easy.m_Texts, (Texts{"7", "12", "80", "12", "80"}));
    EXPECT_EQ(s.m_Hard.m_Texts, (Texts{"3", "18", "80", "18", "80"}));
    EXPECT_FALSE(s.m_Main.m_SecondGame || s.m_Easy.m_SecondGame || s.m_Hard.m_SecondGame);
    EXPECT_FALSE(s.m_EasyMode || s.m_HardMode || s.m_CdAudio || s.m_NextGameOn || s.m_PlayMode ||
                 s.m_FirstFullScreen || s.m_StagePos);
    // The three tracks are compared as one concatenated text.
    EXPECT_EQ(s.m_BgmTrack + s.m_StartTrack + s.m_BonusTrack, "200");
    EXPECT_EQ(s.m_WindowW + "x" + s.m_WindowH + " " + s.m_BlockW + "x" + s.m_BlockH, "640x480 20x20");
    EXPECT_EQ(s.m_StageX + s.m_StageY, "00");
    EXPECT_EQ(s.m_NextGame, "");
    EXPECT_EQ(s.m_WindowCaption, "ブロック崩し");
    EXPECT_EQ(s.m_HomePage, "");
    EXPECT_EQ(s.m_About, AllOn().m_About);   // the about text is not a default
}

TEST(NumberInput, DigitKeysAndIntegerChecks)
{
    // Only digits and backspace (8) pass; a space, a letter and the code point 0x3042 are refused.
    EXPECT_TRUE(FilterDigitKey('0'));
    EXPECT_TRUE(FilterDigitKey('9'));
    EXPECT_TRUE(FilterDigitKey(8));   // backspace
    EXPECT_FALSE(FilterDigitKey('a'));
    EXPECT_FALSE(FilterDigitKey(' '));
    EXPECT_FALSE(FilterDigitKey(0x3042));   // a kana

    // Leading zeros pass ("007"), while a sign, a letter or an empty text fails; 4294967297 is
    // 2^32 + 1, which would read as 1 and pass if cut to 32 bits, so it must be refused.
    struct Case {
        const char* text;
        int min, max;
        bool ok;
    } const cases[] = {
        {"0", 0, 99, true},   {"99", 0, 99, true},    {"100", 0, 99, false}, {"0", 1, 99, false},
        {"", 0, 99, false},   {"1a", 0, 99, false},   {"-1", 0, 99, false},  {"007", 0, 99, true},
        {"99999", 1, 99999, true}, {"4294967297", 1, 99999, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckIntegerInput(c.text, c.min, c.max), c.ok) << c.text;
    // The wave dash of the range message is code page 932's 81 60.
    EXPECT_EQ(RangeMessage(1, 100).substr(0, 5), "1 \x81\x60 ");
}

TEST(NumberInput, LeavingAnEditPutsBackItsTextOrLetsTheSecondGameFollow)
{
    // LeaveEdit returns the range message for a bad text and puts a valid text back into the edit;
    // a valid text returns no message.
    QBlockSettings s;
    s.m_Main.m_Texts[0] = "abc";
    EXPECT_EQ(LeaveEdit(s, QForm::kMain, QEdit::kBallCount), "0 ～ 99までの整数を入力してください。");
    EXPECT_EQ(s.m_Main.m_Texts[0], "7");   // the put-back text, not the default "5"
    s.m_Main.m_Texts[2].clear();
    EXPECT_EQ(LeaveEdit(s, QForm::kMain, QEdit::kClearPercent), "1 ～ 100までの整数を入力してください。");
    EXPECT_EQ(s.m_Main.m_Texts[2], "80");
    s.m_Hard.m_Texts[1] = "0";
    EXPECT_TRUE(LeaveEdit(s, QForm::kHard, QEdit::kBallSpeed).has_value());
    EXPECT_EQ(s.m_Hard.m_Texts[1], "15");   // not the Hard default "18"
    s.m_WindowW = "";
    EXPECT_TRUE(LeaveEdit(s, QForm::kMain, QEdit::kWindowW).has_value());
    EXPECT_EQ(s.m_WindowW, "640");

    // A valid speed or share is copied to the second game while its box is off.
    s.m_Easy.m_Texts[1] = "22";
    EXPECT_FALSE(LeaveEdit(s, QForm::kEasy, QEdit::kBallSpeed).has_value());
    EXPECT_EQ(s.m_Easy.m_Texts[3], "22");
    s.m_Easy.m_Texts[2] = "50";
    EXPECT_FALSE(LeaveEdit(s, QForm::kEasy, QEdit::kClearPercent).has_value());
    EXPECT_EQ(s.m_Easy.m_Texts, (Texts{"7", "22", "50", "22", "50"}));
    s.m_Easy.m_SecondGame = true;
    s.m_Easy.m_Texts[1] = "30";
    EXPECT_FALSE(LeaveEdit(s, QForm::kEasy, QEdit::kBallSpeed).has_value());
    // Once the box is on, the second speed keeps 22 while the first becomes 30.
    EXPECT_EQ(s.m_Easy.m_Texts[3], "22");
    // Switching the box off makes the second values follow again.
    SetSecondGame(s.m_Easy, false);
    // Switching off copies the first speed and share over the second pair again: 30,50.
    EXPECT_EQ(s.m_Easy.m_Texts, (Texts{"7", "30", "50", "30", "50"}));
}

}  // namespace

namespace {

// MemoLines splits at LF and drops a CR before it, and a final newline only ends the last line, so
// "a\n" gives one line but "\n" gives one empty line and "" gives none. MemoText ends each line
// with LF, so the round trip returns the same lines.
TEST(BlockSettingsMemo, LinesOfTheAboutMemo)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines lines;
    } const cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoLines(c.text), c.lines) << c.text;
    EXPECT_EQ(MemoText({"一", "", "二"}), "一\n\n二\n");
    EXPECT_EQ(MemoLines(MemoText({"一", "", "二"})), (Lines{"一", "", "二"}));
}

}  // namespace
