// AlphaPair: the pixel rule, the pair names, and whole jobs over BMP pairs written here.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/runtime/NamedMutex.h"
#include "graphics/surface/DIBSurface32.h"
#include "platform/fs/HostPath.h"
#include "platform/runtime/ModulePath.h"
#include "platform/text/HostNameText.h"
#include "platform/toolshell/ToolShell.h"
#include "tools/alphapair/AlphaPairApp.h"
#include "tools/alphapair/PairConvert.h"
#include "tools/alphapair/PairNames.h"

#include "support/Bmp24.h"
#include "support/OutputNameCases.h"
#include "support/SharedCodePairs.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r << 16 | g << 8 | b;
}

TEST(PairPixel, ColourAndOpacityFromBlackAndWhite)
{
    struct Case {
        std::uint32_t black, white, expected; // 0xAARRGGBB
    };
    const Case cases[] = {
        {Rgb(100, 100, 100), Rgb(200, 200, 200), 155u << 24 | Rgb(164, 164, 164)},
        {Rgb(200, 0, 0), Rgb(255, 255, 255), 66u << 24 | Rgb(255, 0, 0)},
        {Rgb(10, 20, 30), Rgb(10, 20, 30), 255u << 24 | Rgb(10, 20, 30)},  // agreeing: opaque
        {Rgb(0, 0, 0), Rgb(255, 255, 255), 0},                             // background only
        {0xFF000000u | Rgb(10, 20, 30), 0x12000000u | Rgb(10, 20, 30), 255u << 24 | Rgb(10, 20, 30)},  // alpha unused
        {Rgb(255, 255, 255), Rgb(0, 0, 0), 255u << 24 | Rgb(127, 127, 127)},  // s = 1530
        {Rgb(100, 100, 100), Rgb(120, 120, 125), 234u << 24 | Rgb(109, 109, 109)},  // s = 700: factor 256
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertPairPixel(c.black, c.white), c.expected) << std::hex << c.black << " / " << c.white;
}

TEST(PairNames, FromEitherPicture)
{
    struct Case {
        std::string source;
        bool ok;
        std::string black, white, output;
    };
    const Case cases[] = {
        {"C:\\pic\\doorb.bmp", true, "C:\\pic\\doorb.bmp", "C:\\pic\\doorw.bmp", "C:\\pic\\door.QGA"},
        {"C:\\pic\\doorw.bmp", true, "C:\\pic\\doorb.bmp", "C:\\pic\\doorw.bmp", "C:\\pic\\door.QGA"},
        // The picture named keeps its spelling; its partner takes the suffix as the settings spell it.
        {"C:\\pic\\doorB.BMP", true, "C:\\pic\\doorB.BMP", "C:\\pic\\doorw.BMP", "C:\\pic\\door.QGA"},
        {"\"C:\\pic\\doorw.bmp\"", true, "C:\\pic\\doorb.bmp", "C:\\pic\\doorw.bmp", "C:\\pic\\door.QGA"},
        {"Z:\\home/a.b\\doorb.bmp", true, "Z:\\home/a.b\\doorb.bmp", "Z:\\home/a.b\\doorw.bmp", "Z:\\home/a.b\\door.QGA"},
        {"door.xw.bmp", true, "door.xb.bmp", "door.xw.bmp", "door.x.QGA"},
        // "表" is 95 5C: its second byte is no separator.
        {"Z:\\表\\表b.bmp", true, "Z:\\表\\表b.bmp", "Z:\\表\\表w.bmp", "Z:\\表\\表.QGA"},
        {"Z:\\pic\\door.bmp", false, "", "", ""},
        {"Z:\\pic\\doorb", false, "", "", ""},   // no extension
        {"Z:\\pic\\b.bmp", true, "Z:\\pic\\b.bmp", "Z:\\pic\\w.bmp", "Z:\\pic\\.QGA"},  // an empty base name
        {"Z:\\pic\\W.bmp", true, "Z:\\pic\\b.bmp", "Z:\\pic\\W.bmp", "Z:\\pic\\.QGA"},
        // "Ｃ" is 82 62 and "Ｘ" 82 77: second bytes, not the suffixes "b" and "w".
        {"Z:\\pic\\doorＣ.bmp", false, "", "", ""},
        {"Z:\\pic\\doorＸ.bmp", false, "", "", ""},
    };
    const CPairSettings settings;
    for (const Case& c : cases) {
        std::string black, white, output;
        ASSERT_EQ(MakePairNames(c.source, settings, black, white, output), c.ok) << c.source;
        if (!c.ok)
            continue;
        EXPECT_EQ(black, c.black) << c.source;
        EXPECT_EQ(white, c.white) << c.source;
        EXPECT_EQ(output, c.output) << c.source;
    }
    EXPECT_EQ(GetDirPart("Z:\\表"), "Z:\\");
    EXPECT_EQ(GetNameWithDot("Z:\\a.b\\name"), "name");
}

// A 24-bit BMP of the pixels (0xRRGGBB, rows from the top).
Bytes MakeBmp(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    const std::string bmp = MakeBmp24(width, height, pixels);
    return Bytes(bmp.begin(), bmp.end());
}

Bytes ReadHost(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class AlphaPairJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qls-alphapair-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Host = pattern;
        m_Before = fs::current_path();
        fs::current_path(m_Host);
        SetMessageBoxResponder([this](const CMessageBoxRequest& request) {
            m_Messages.push_back(request);
            return kAnswerOk;
        });
    }
    void TearDown() override
    {
        SetMessageBoxResponder({});
        SetToolPickResponder({});
        fs::current_path(m_Before);
        fs::remove_all(m_Host);
        ClearHostPathCache();
    }
    void Put(const fs::path& name, const Bytes& bytes)
    {
        fs::create_directories((m_Host / name).parent_path());
        std::ofstream(m_Host / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ClearHostPathCache();
    }

    fs::path m_Host, m_Before;
    std::vector<CMessageBoxRequest> m_Messages;
};

TEST_F(AlphaPairJob, TwoByTwoQgaByteForByte)
{
    Put("pairb.bmp", MakeBmp(2, 2, {Rgb(100, 100, 100), Rgb(200, 0, 0), Rgb(0, 0, 0), Rgb(1, 2, 3)}));
    Put("pairw.bmp", MakeBmp(2, 2, {Rgb(200, 200, 200), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(1, 2, 3)}));
    Put("PAIR.qga", Bytes{'o', 'l', 'd'}); // differs only in case: the one replaced
    CAlphaPairCounts counts;
    EXPECT_EQ(RunAlphaPair({"pairb.bmp"}, &counts), 0);
    EXPECT_EQ(counts.converted, 1);
    EXPECT_EQ(counts.failed, 0);
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Messages[0].text, "1 個の画像ファイルをQGAファイルに変換しました. （失敗： 0 個）");
    EXPECT_EQ(m_Messages[0].caption, "変換終了");
    EXPECT_EQ(m_Messages[0].kind, QMessageBoxKind::Information);
    EXPECT_FALSE(fs::exists(m_Host / "pair.QGA"));
    const Bytes expected = {
        'q', 'g', 'a', 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, // 16 bytes: raw
        164, 164, 164, 155, 0, 0, 255, 66,  // top row: blue, green, red, opacity
        0, 0, 0, 0, 3, 2, 1, 255,           // bottom row
    };
    EXPECT_EQ(ReadHost(m_Host / "PAIR.qga"), expected);
}

TEST_F(AlphaPairJob, PairsInFoldersOfAnyNameGiveTheirPictureTheHostsSpelling)
{
    // 開発〜a¥b/ゲ〜b.bmp: names code page 932 reads back as others ("～", "a\b").
    const std::string folder = "\xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C" "a\xC2\xA5" "b";
    const std::string name = "\xE3\x82\xB2\xE3\x80\x9C";
    Put(fs::path(folder) / (name + "b.bmp"), MakeBmp(1, 1, {Rgb(1, 1, 1)}));
    Put(fs::path(folder) / (name + "w.bmp"), MakeBmp(1, 1, {Rgb(1, 1, 1)}));
    CAlphaPairCounts counts;
    EXPECT_EQ(RunAlphaPair({folder + "/" + name + "w.bmp"}, &counts), 0);
    EXPECT_EQ(counts.converted, 1);
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(m_Host / folder))
        made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    std::vector<std::string> expected{name + "b.bmp", name + "w.bmp", name + ".QGA"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    EXPECT_EQ(fs::directory_iterator(m_Host)->path().filename(), folder) << "nothing made beside the folder";
}

// The pair and the output are named after the picture given, as spelt: "x〜b.bmp" pairs with
// "x〜w.bmp" and makes "x〜.QGA", never the "x～" pair's picture or output beside them.
TEST_F(AlphaPairJob, APairOfASharedCodeNeverTakesTheOtherPairsPictureOrOutput)
{
    for (const SharedCodePair& pair : kSharedCodePairs) {
        for (const bool convertOther : {true, false}) {
            const std::string mine = std::string("x") + (convertOther ? pair.other : pair.read);
            const std::string theirs = std::string("x") + (convertOther ? pair.read : pair.other);
            SCOPED_TRACE("converting " + mine);
            Put(mine + "b.bmp", MakeBmp(1, 1, {Rgb(10, 10, 10)}));
            Put(mine + "w.bmp", MakeBmp(1, 1, {Rgb(10, 10, 10)}));
            Put(theirs + "b.bmp", MakeBmp(1, 1, {Rgb(0, 0, 0)}));
            Put(theirs + "w.bmp", MakeBmp(1, 1, {Rgb(255, 255, 255)}));
            Put(theirs + ".QGA", Bytes{'o', 'l', 'd'});
            m_Messages.clear();
            CAlphaPairCounts counts;
            EXPECT_EQ(RunAlphaPair({mine + "b.bmp"}, &counts), 0);
            EXPECT_EQ(counts.converted, 1);
            const Bytes made = ReadHost(m_Host / (mine + ".QGA"));
            ASSERT_EQ(made.size(), 28u);
            EXPECT_EQ(Bytes(made.begin() + 24, made.end()), (Bytes{10, 10, 10, 255})) << "its own pair's pixel";
            EXPECT_EQ(ReadHost(m_Host / (theirs + ".QGA")), (Bytes{'o', 'l', 'd'}));

            // Without its own partner the pair fails, whatever stands beside it.
            fs::remove(m_Host / (mine + "w.bmp"));
            ClearHostPathCache();
            EXPECT_EQ(RunAlphaPair({mine + "b.bmp"}, &counts), 1);
            EXPECT_EQ(counts.failed, 1);
            EXPECT_EQ(ReadHost(m_Host / (theirs + ".QGA")), (Bytes{'o', 'l', 'd'}));
            for (const auto& entry : std::vector<fs::path>(fs::directory_iterator(m_Host), {}))
                fs::remove_all(entry);
        }
    }
}

// The picture named is read as named: "xB.bmp" beside "xb.bmp" converts "xB.bmp", with the
// partner found in any letter case.
TEST_F(AlphaPairJob, ThePictureNamedIsReadAsNamedBesideItsLetterCaseTwin)
{
    for (const char* named : {"xB.bmp", "xW.bmp"}) {
        SCOPED_TRACE(named);
        const bool black = named[1] == 'B';
        Put("xB.bmp", MakeBmp(1, 1, {black ? Rgb(10, 10, 10) : Rgb(0, 0, 0)}));
        Put("xb.bmp", MakeBmp(1, 1, {black ? Rgb(0, 0, 0) : Rgb(10, 10, 10)}));
        Put("xW.bmp", MakeBmp(1, 1, {black ? Rgb(255, 255, 255) : Rgb(10, 10, 10)}));
        Put("xw.bmp", MakeBmp(1, 1, {black ? Rgb(10, 10, 10) : Rgb(255, 255, 255)}));
        // Only the picture named with its partner as the settings spell it ("xw.bmp", "xb.bmp")
        // make an opaque pixel of 10, 10, 10; any other pair gives another pixel.
        CAlphaPairCounts counts;
        EXPECT_EQ(RunAlphaPair({named}, &counts), 0);
        EXPECT_EQ(counts.converted, 1);
        const Bytes made = ReadHost(m_Host / "x.QGA");
        ASSERT_EQ(made.size(), 28u);
        EXPECT_EQ(Bytes(made.begin() + 24, made.end()), (Bytes{10, 10, 10, 255}));
        for (const auto& entry : std::vector<fs::path>(fs::directory_iterator(m_Host), {}))
            fs::remove_all(entry);
    }
}

TEST_F(AlphaPairJob, LargerPicturePacksAndLoadsInTheRuntime)
{
    const int width = 40, height = 30;
    std::vector<std::uint32_t> black, white;
    for (int i = 0; i < width * height; ++i) {
        black.push_back(Rgb(100, 100, 100));
        white.push_back(i % 7 ? Rgb(200, 200, 200) : Rgb(100, 100, 100));
    }
    Put("sub/DOORB.BMP", MakeBmp(width, height, black));
    Put("sub/DOORW.BMP", MakeBmp(width, height, white));
    // Both pictures named: the pair is converted once for each.
    CAlphaPairCounts counts;
    EXPECT_EQ(RunAlphaPair({"sub/DOORB.BMP", "./sub/../sub/DOORW.BMP"}, &counts), 0);
    EXPECT_EQ(counts.converted, 2);
    const Bytes qga = ReadHost(m_Host / "sub/DOOR.QGA");
    ASSERT_GT(qga.size(), 24u);
    EXPECT_EQ(qga[12], 1); // packed
    EXPECT_LT(qga.size(), 24u + width * height * 4);

    std::string engine;
    ASSERT_TRUE(HostToEnginePath((m_Host / "sub/door.qga").string(), engine));
    CDIBSurface32 surface;
    ASSERT_EQ(surface.Load(engine, false), 0);
    const CDIBSurfaceImpl& impl = *surface.GetImpl();
    EXPECT_EQ(impl.GetLine(0)[0], 255u << 24 | Rgb(100, 100, 100));
    EXPECT_EQ(impl.GetLine(0)[1], 155u << 24 | Rgb(164, 164, 164));
}

TEST_F(AlphaPairJob, EachFailureIsCountedAndTheJobGoesOn)
{
    Put("okb.bmp", MakeBmp(1, 1, {Rgb(1, 1, 1)}));
    Put("okw.bmp", MakeBmp(1, 1, {Rgb(1, 1, 1)}));
    Put("sizeb.bmp", MakeBmp(1, 1, {0}));
    Put("sizew.bmp", MakeBmp(2, 1, {0, 0}));
    Put("lonelyb.bmp", MakeBmp(1, 1, {0}));
    Put("brokenb.bmp", Bytes{'B', 'M', 1, 2});
    Put("brokenw.bmp", MakeBmp(1, 1, {0}));
    Put("dirb.bmp", MakeBmp(1, 1, {0}));
    Put("dirw.bmp", MakeBmp(1, 1, {0}));
    fs::create_directory(m_Host / "DIR.qga");  // the output's name, any case, taken by a folder
    CAlphaPairCounts counts;
    EXPECT_EQ(RunAlphaPair({"door.bmp", "sizeb.bmp", "lonelyb.bmp", "brokenw.bmp", "\xF0\x9F\x98\x80w.bmp", "dirb.bmp",
                            "okw.bmp"},
                           &counts),
              1);
    EXPECT_EQ(counts.converted, 1);
    EXPECT_EQ(counts.failed, 6);
    // Every picture by its host path, as the user named it.
    const std::string folder = m_Host.string();
    const std::vector<std::string> texts = {
        "変換元ファイル " + folder + "/door.bmp の名前が不正です.\n変換元ファイルは、ファイル名の末尾（.bmpの直前）に\n b か w が付いている必要があります.",
        "変換元ファイル１と変換元ファイル２のＣＧの大きさが異なります.\n" + folder + "/sizeb.bmp (1×1) / " + folder +
            "/sizew.bmp (2×1)",
        "変換元ファイル２（背景が白） " + folder + "/lonelyw.bmp が読み込めません.",
        "変換元ファイル１（背景が黒） " + folder + "/brokenb.bmp が読み込めません.",
        // A name the code page cannot spell is a name like any other: its pair is looked for.
        "変換元ファイル１（背景が黒） " + folder + "/" + HostNameToEngineText("\xF0\x9F\x98\x80") + "b.bmp が読み込めません.",
        "出力ファイル " + folder + "/DIR.qga に書き込めません.\nIs a directory",
        "1 個の画像ファイルをQGAファイルに変換しました. （失敗： 6 個）",
    };
    ASSERT_EQ(m_Messages.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(m_Messages[i].text, texts[i]) << i;
        EXPECT_EQ(m_Messages[i].caption, i + 1 < texts.size() ? "エラー" : "変換終了") << i;
    }
    EXPECT_TRUE(fs::exists(m_Host / "ok.QGA"));
    EXPECT_FALSE(fs::exists(m_Host / "size.QGA"));
}

// A folder received from someone else keeps its links: a link at the output's name gives way to
// the picture, and what it leads to (outside the folder) is never written or made.
TEST_F(AlphaPairJob, TheOutputReplacesALinkAtItsNameNeverWhatItLeadsTo)
{
    Put("pics/doorb.bmp", MakeBmp(1, 1, {Rgb(1, 2, 3)}));
    Put("pics/doorw.bmp", MakeBmp(1, 1, {Rgb(1, 2, 3)}));
    fs::create_directory(m_Host / "elsewhere");
    const fs::path qga = m_Host / "pics/door.QGA";
    for (const auto& c : kOutputNameCases) {
        SCOPED_TRACE(c.what);
        Put("victim.txt", Bytes{'k', 'e', 'e', 'p'});
        PutAtOutputName(qga, c.setup, {"../victim.txt", "../nowhere.txt", "../elsewhere"});
        ClearHostPathCache();
        m_Messages.clear();
        CAlphaPairCounts counts;
        EXPECT_EQ(RunAlphaPair({"pics/doorb.bmp"}, &counts), 0);
        EXPECT_EQ(counts.converted, 1);
        EXPECT_EQ(m_Messages.size(), 1u);  // the summary alone: nothing is asked
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(qga)));
        EXPECT_EQ(ReadHost(qga).size(), 24u + 4u);
        EXPECT_EQ(ReadHost(m_Host / "victim.txt"), (Bytes{'k', 'e', 'e', 'p'}));
        EXPECT_FALSE(fs::exists(m_Host / "nowhere.txt"));
        EXPECT_TRUE(fs::is_empty(m_Host / "elsewhere"));
        EXPECT_EQ(std::distance(fs::directory_iterator(m_Host / "pics"), {}), 3);  // no temporary file left
        fs::remove(qga);
    }
}

TEST_F(AlphaPairJob, AStoppedJobSaysSoAndHowManyPicturesAreLeft)
{
    Put("okb.bmp", MakeBmp(1, 1, {Rgb(1, 1, 1)}));
    Put("okw.bmp", MakeBmp(1, 1, {Rgb(1, 1, 1)}));
    // Ctrl-C while the first failure box waits: the job stops before the next picture, and the
    // summary, which then waits for nobody, goes to stderr.
    InstallToolQuitSignals();
    SetMessageBoxResponder([this](const CMessageBoxRequest& request) {
        m_Messages.push_back(request);
        std::raise(SIGINT);
        return kAnswerOk;
    });
    CAlphaPairCounts counts;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunAlphaPair({"okb.bmp", "door.bmp", "okw.bmp", "okb.bmp"}, &counts), 1);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ResetToolQuitSignalsForTest();
    EXPECT_EQ(counts.converted, 1);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(counts.left, 2);
    ASSERT_EQ(m_Messages.size(), 1u);  // the name box of door.bmp
    EXPECT_EQ(MakeSummaryText(counts), "1 個の画像ファイルをQGAファイルに変換しました. （失敗： 1 個）\n"
                                       "中断しました. 残りの 2 個の画像ファイルは変換していません.");
    EXPECT_NE(stderrText.find(reinterpret_cast<const char*>(u8"中断しました. 残りの 2 個の画像ファイルは変換していません.")),
              std::string::npos)
        << stderrText;
    // A job that ran to its end has no such line.
    EXPECT_EQ(MakeSummaryText({3, 0, 0}), "3 個の画像ファイルをQGAファイルに変換しました. （失敗： 0 個）");
}

TEST_F(AlphaPairJob, ThePairBAndWGivesDotQga)
{
    Put("b.bmp", MakeBmp(1, 1, {Rgb(1, 2, 3)}));
    Put("w.bmp", MakeBmp(1, 1, {Rgb(1, 2, 3)}));
    CAlphaPairCounts counts;
    EXPECT_EQ(RunAlphaPair({"w.bmp"}, &counts), 0);
    EXPECT_EQ(counts.converted, 1);
    EXPECT_EQ(ReadHost(m_Host / ".QGA").size(), 24u + 4u);
}

TEST_F(AlphaPairJob, PickerStartIsSingleAndMayBeCancelled)
{
    Put("Bin/AlphaPair", {});
    SetHostModulePath((m_Host / "Bin/AlphaPair").c_str());
    int asked = 0;
    CToolPickRequest request;
    SetToolPickResponder([&](const CToolPickRequest& r, std::string&) {
        ++asked;
        request = r;
        return false;
    });
    {
        CSingleInstanceGuard running; // a picker-mode copy already running
        ASSERT_TRUE(running.IsFirstInstance());
        EXPECT_EQ(RunAlphaPair({}), 0);
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(m_Messages.empty());
        // Pictures on the command line are converted all the same.
        Put("ab.bmp", MakeBmp(1, 1, {0}));
        Put("aw.bmp", MakeBmp(1, 1, {0}));
        EXPECT_EQ(RunAlphaPair({"ab.bmp"}), 0);
        EXPECT_TRUE(fs::exists(m_Host / "a.QGA"));
        m_Messages.clear();
    }
    EXPECT_EQ(RunAlphaPair({}), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(request.kind, QToolPickKind::OpenFile);
    EXPECT_EQ(request.title, "変換したいファイルを選択してください.");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].pattern, "*.bmp");
    EXPECT_TRUE(m_Messages.empty()) << "a cancelled picker ends without a word";

    // Ctrl-C while the picker is open cancels it: the job was stopped, which is no success.
    InstallToolQuitSignals();
    SetToolPickResponder([](const CToolPickRequest&, std::string&) {
        std::raise(SIGINT);
        return false;
    });
    EXPECT_EQ(RunAlphaPair({}), 1);
    EXPECT_TRUE(m_Messages.empty());
    ResetToolQuitSignalsForTest();

    // SDL's dummy driver: the real picker has nothing to show on, which is no cancel.
    SetToolPickResponder({});
    EXPECT_EQ(RunAlphaPair({}), 1);
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Messages[0].caption, "エラー");
    EXPECT_EQ(m_Messages[0].text, "ウィンドウを開けません: no display");
    EXPECT_EQ(m_Messages[0].kind, QMessageBoxKind::Error);
    SetHostModulePath(nullptr);
}

} // namespace
