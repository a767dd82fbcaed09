/*
 * Checks that a project definition file fills QEnvPath and QProjectSettings, and that a player's
 * settings file loads, saves and derives its values as expected. Loaded runs one LoadDefinition on
 * a fixture and starts the cursor, caption and size at fixed values, so a test can see which ones
 * the loader left alone. Every report the loader gives goes to the CDebugLineCapture that each
 * test opens before loading. The user-settings tests write an INI into a temporary folder, load it
 * with LoadUserSettings, and check the getters or the exact text that SaveUserSettings writes
 * back.
 */
#include "core/paths/QEnvPath.h"
#include "foundation/files/QIniFileOps.h"
#include "core/settings/QProjectSettings.h"

#include "support/TempFolder.h"
#include "foundation/debug/DebugLineCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>

namespace {

// Turns a fixture's host path into an engine path, the form LoadDefinition reads from GameQlsPath;
// the missing-file test shows that the report still names the host path.
std::string Fixture(const std::string& name)
{
    std::string engine;
    // HostToEnginePath writes its result into the second argument rather than returning it.
    HostToEnginePath(std::string(QLS_TEST_FIXTURES) + "/" + name, engine);
    return engine;
}

// Members are set up in declaration order before the constructor body runs, so env, settings and
// the defaults below are ready when the load starts.
struct Loaded {
    QEnvPath env;
    QProjectSettings settings;
    std::string cursor;
    // The caption, width and height are passed by reference; whatever a fixture does not set keeps
    // these values, and the size cases compare against them.
    std::string caption = "Quillon Studio";
    int width = 640;
    int height = 480;

    // The load runs inside the constructor, so each test's capture has to exist before the Loaded
    // object is made.
    explicit Loaded(const std::string& fixture)
    {
        env.GameQlsPath = Fixture(fixture);
        settings.LoadDefinition(env, cursor, caption, width, height);
    }
};

// Each key in full.qls has its own field; an empty capture at the end shows that a complete file
// gives no report at all.
TEST(ProjectSettingsTest, EveryProjectKeyReachesItsField)
{
    CDebugLineCapture capture;
    Loaded l("full.qls");
    EXPECT_EQ(l.env.StartScript, "Game\\Start.qsn");
    EXPECT_EQ(l.env.HomePage, "https://example.org/");
    EXPECT_EQ(l.cursor, "Game\\Arrow.cur");
    EXPECT_EQ(l.caption, "Full");
    EXPECT_EQ(l.settings.ScreenModeDefault, 1);
    EXPECT_EQ(l.settings.DefaultFont, "ＭＳ 明朝");
    EXPECT_EQ(l.settings.TextFont, "ＭＳ 明朝");
    EXPECT_FALSE(l.settings.CDUseDefault);
    EXPECT_EQ(l.settings.TextQuality, 2);
    // The about text keeps its CR LF pairs, the first and last included.
    EXPECT_EQ(l.settings.AboutText, "\r\nA\r\nB\r\n");
    EXPECT_EQ(l.env.ImageFonts, (std::vector<std::string>{"a.qft", "b.qft"}));
    EXPECT_EQ(l.env.VoiceGroups, std::vector<std::string>{"v1"});
    EXPECT_EQ(l.width, 800);
    EXPECT_EQ(l.height, 600);
    EXPECT_EQ(l.settings.GscNumber, 3);
    EXPECT_EQ(l.settings.GckString, "key");
    // The three transition lists are read side by side: entry i of the methods, rules and values
    // describe one user transition.
    EXPECT_EQ(l.settings.UserTransMethods, (std::vector<int>{200, 299}));
    EXPECT_EQ(l.settings.UserTransRules, (std::vector<std::string>{"r1.bmp", "r0.bmp"}));
    EXPECT_EQ(l.settings.UserTransValues, (std::vector<int>{5, 0}));
    EXPECT_TRUE(capture.Lines().empty());
}

// The report names the path as the host gave it, not the engine form that Fixture passed in.
TEST(ProjectSettingsTest, AMissingProjectFileIsNamedByItsHostPath)
{
    CDebugLineCapture capture;
    Loaded l("missing.qls");
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【エラー】 ファイル " + std::string(QLS_TEST_FIXTURES) +
                                                        "/missing.qls が見つかりません."});
}

// One row per screen-size fixture: the expected size, GscNumber, number of user transitions, and
// whether any line was reported.
TEST(ProjectSettingsTest, ScreenSizeVariants)
{
    struct Case {
        const char* fixture;
        int width, height, gsc;
        size_t transitions;
        bool reported;
    };
    // A short "#GWS" line ends the reading (the rest keeps its initial values); a size out of
    // 16..4096 is reported and 640 x 480 stays, the reading going on. The range is checked
    // before the numbers are narrowed: 4294967312 x 4294967776 is no 16 x 480.
    for (const Case& c : {Case{"gws_absent.qls", 640, 480, -1, 0, false}, Case{"gws_one.qls", 640, 480, 0, 0, false},
                          Case{"gws_range.qls", 640, 480, 3, 0, true}, Case{"gws_wrap.qls", 640, 480, 3, 0, true}}) {
        // A fresh capture for each row, so reported reflects that fixture alone.
        CDebugLineCapture capture;
        Loaded l(c.fixture);
        EXPECT_EQ(l.width, c.width) << c.fixture;
        EXPECT_EQ(l.height, c.height) << c.fixture;
        EXPECT_EQ(l.settings.GscNumber, c.gsc) << c.fixture;
        // None of the four fixtures yields a user transition, whether the reading ended at #GWS or
        // went on past a bad size.
        EXPECT_EQ(l.settings.UserTransMethods.size(), c.transitions) << c.fixture;
        EXPECT_EQ(!capture.Lines().empty(), c.reported) << c.fixture;
    }
}

// The wrapped values are 2^32 + 16 and 2^32 + 480; cut to 32 bits they would be 16 x 480 and pass
// the range check, so the report has to show them in full.
TEST(ProjectSettingsTest, TheScreenSizeReportGivesTheNumbersAsWritten)
{
    CDebugLineCapture capture;
    Loaded l("gws_wrap.qls");
    EXPECT_EQ(capture.Lines(),
              std::vector<std::string>{"【エラー】 定義行#GWS の画面の大きさ 4294967312 x 4294967776 が不正な値です."});
}

// Each fixture holds one good transition, 201, followed by a bad one; the list keeps the good
// entry and the report names the field that failed.
TEST(ProjectSettingsTest, BadUserTransitionsEndTheListAfterTheGoodOnes)
{
    {
        CDebugLineCapture capture;
        // A method number outside its range.
        Loaded l("gud_range.qls");
        EXPECT_EQ(l.settings.UserTransMethods, std::vector<int>{201});
        EXPECT_EQ(capture.Lines(),
                  std::vector<std::string>{"【エラー】 定義行#GUD の「画面切替の方法の定義番号」が不正な値です."});
    }
    {
        CDebugLineCapture capture;
        // A rule-image index that refers to no file.
        Loaded l("gud_index.qls");
        EXPECT_EQ(l.settings.UserTransMethods, std::vector<int>{201});
        EXPECT_EQ(capture.Lines(),
                  std::vector<std::string>{"【エラー】 定義行#GUD行 の「ルール画像のファイル番号」が不正な値です."});
    }
}

// A missing file leaves the defaults and gives exactly one report, which names the file.
TEST(ProjectSettingsTest, AMissingProjectFileIsReportedAndKeepsTheDefaults)
{
    CDebugLineCapture capture;
    Loaded l("absent.qls");
    EXPECT_EQ(l.caption, "Quillon Studio");
    EXPECT_EQ(l.width, 640);
    EXPECT_TRUE(l.env.StartScript.empty());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("absent.qls"), std::string::npos);
}

// The folder starts empty, so LoadUserSettings finds no file and every field keeps its default.
TEST(ProjectSettingsTest, DefaultExitWritesTheAlwaysKeysOnly)
{
    CTempFolder folder;
    const std::string ini = folder.Engine("Foo.INI");
    QProjectSettings settings;
    settings.LoadUserSettings(ini);
    EXPECT_EQ(settings.MusicMaxVolume, -1200);
    EXPECT_EQ(settings.WindowPosX, INT_MAX);
    EXPECT_TRUE(settings.CDUseRequest);
    // Window mode (false) with a position given: the position keys are written, and after them
    // only the keys that are always written.
    settings.SaveUserSettings(ini, false, std::make_pair(123, 45));
    // The written position numbers are masked as "#", so the test does not depend on what values
    // are written for them.
    const std::string text = std::regex_replace(folder.Read("Foo.INI"), std::regex("WindowPos(.)=-?[0-9]+"),
                                                "WindowPos$1=#");
    EXPECT_EQ(text, "System.ScreenMode=0\r\n"
                    "System.MusicMaxVolume=-1200\r\n"
                    "System.VoiceMaxVolume=0\r\n"
                    "System.CDUse=1\r\n"
                    "System.WindowPosX=#\r\n"
                    "System.WindowPosY=#\r\n");
}

// Each row gives the INI text and the expected letter interval and automatic page wait per letter.
TEST(ProjectSettingsTest, TextSpeedsAtTheEndsOfAnIntGiveTheLongestWaits)
{
    const struct {
        const char* lines;
        // Expected values fit speed*speed/4 rounded down (14 gives 49, -1 gives 0) and wait*8 (8
        // gives 64, -1 gives -8), with results past an int's range held at INT_MAX or INT_MIN.
        int letter, page;  // milliseconds per letter, of the automatic page wait per letter
    } cases[] = {
        {"System.TextSpeed=14\r\nSystem.TextAutoWait=8\r\n", 49, 64},
        {"System.TextSpeed=-2147483648\r\nSystem.TextAutoWait=2147483647\r\n", 2147483647, 2147483647},
        {"System.TextSpeed=2147483647\r\nSystem.TextAutoWait=-2147483648\r\n", 2147483647, -2147483647 - 1},
        {"System.TextSpeed=-1\r\nSystem.TextAutoWait=-1\r\n", 0, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        CTempFolder folder;
        // A new folder and settings object for each row, so no value carries over from the row
        // before.
        folder.Write("Foo.INI", c.lines);
        QProjectSettings settings;
        settings.LoadUserSettings(folder.Engine("Foo.INI"));
        EXPECT_EQ(settings.GetLetterInterval(), c.letter);
        EXPECT_EQ(settings.GetAutoWaitPerLetter(), c.page);
    }
}

// Loading sets the fields from the file; saving rewrites only lines whose value differs from its
// default, keeps lines it does not know, and appends the always-written keys that are missing.
TEST(ProjectSettingsTest, UserSettingsRoundTripAndDefaultsComeOff)
{
    CTempFolder folder;
    const std::string ini = folder.Engine("Foo.INI");
    folder.Write("Foo.INI", "System.ScreenMode=1\r\nSystem.TextSpeed=5\r\nSystem.CDUse=0\r\n"
                            "System.WindowPosX=1000000000\r\nSystem.WindowPosY=-20\r\n"
                            "Debug.SerializeLog=1\r\nDebug.ShowWarning=1\r\nGame.Score=7\r\n");
    QProjectSettings settings;
    settings.LoadUserSettings(ini);
    // ScreenMode=1 becomes a full-screen request, not FullScreen itself.
    EXPECT_TRUE(settings.FullScreenRequest);
    EXPECT_EQ(settings.TextSpeed, 5);
    // TextSpeed 5 gives 6 ms per letter: 5*5/4 rounded down.
    EXPECT_EQ(settings.GetLetterInterval(), 6);
    EXPECT_FALSE(settings.CDUse);
    // 1000000000 is not taken as a position, so X keeps the INT_MAX default, while -20 is taken
    // for Y.
    EXPECT_EQ(settings.WindowPosX, INT_MAX);
    EXPECT_EQ(settings.WindowPosY, -20);
    EXPECT_TRUE(settings.SerializeLog);
    EXPECT_TRUE(settings.ShowWarning);

    // With TextSpeed at its default and ShowWarning off, both of their lines are dropped from the
    // rewritten file.
    settings.TextSpeed = 8;     // back to its default: the line goes
    settings.ShowWarning = false;
    // Full screen: the position keys stay as they were.
    settings.SaveUserSettings(ini, true, std::nullopt);
    // The known lines keep their places, Game.Score is kept as read, and the two volume keys the
    // file lacked are added at the end.
    EXPECT_EQ(folder.Read("Foo.INI"), "System.ScreenMode=1\r\nSystem.CDUse=0\r\n"
                                      "System.WindowPosX=1000000000\r\nSystem.WindowPosY=-20\r\n"
                                      "Debug.SerializeLog=1\r\nGame.Score=7\r\n"
                                      "System.MusicMaxVolume=-1200\r\nSystem.VoiceMaxVolume=0\r\n");
}

// With no CDUse line, the project's default decides; 0 and 1 override it in both directions, -1
// gives true, and 2 with a false default gives false.
TEST(ProjectSettingsTest, CdUseFollowsTheProjectUntilThePlayerChose)
{
    struct Case {
        const char* line;
        bool projectDefault;
        bool cdUse;
    };
    for (const Case& c : {Case{"", false, false}, Case{"", true, true}, Case{"System.CDUse=2\r\n", false, false},
                          Case{"System.CDUse=0\r\n", true, false}, Case{"System.CDUse=1\r\n", false, true},
                          Case{"System.CDUse=-1\r\n", false, true}}) {
        CTempFolder folder;
        folder.Write("Foo.INI", c.line);
        QProjectSettings settings;
        settings.CDUseDefault = c.projectDefault;
        settings.LoadUserSettings(folder.Engine("Foo.INI"));
        // After loading, CDUse and CDUseRequest hold the same value.
        EXPECT_EQ(settings.CDUse, c.cdUse) << c.line << c.projectDefault;
        EXPECT_EQ(settings.CDUseRequest, c.cdUse);
    }
}

// Each Changed getter reports a change once, then false until the field changes again.
TEST(ProjectSettingsTest, ChangeFlagsReportOnce)
{
    QProjectSettings settings;
    EXPECT_FALSE(settings.SkipReadChanged());
    settings.SkipRead = true;
    EXPECT_TRUE(settings.SkipReadChanged());
    EXPECT_FALSE(settings.SkipReadChanged());
    // Setting the flag and clearing it again before anyone asks counts as no change.
    settings.AutoMode = true;
    settings.AutoMode = false;
    EXPECT_FALSE(settings.AutoModeChanged());
}

} // namespace
