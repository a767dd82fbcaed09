// A newcomer's first runs of the player on folders of their own: what the terminal says and
// the exit status, for the faults met before any game works.
#include "core/program/PlayerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The UTF-8 bytes of a text (this file's literals are code page 932).
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Plays the game folder "name" holding the files given (name, bytes) under the dummy drivers.
CHeadlessRun Play(const CTempFolder& folder, const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& files)
{
    // The game folder lies apart; the play folder links it under its name.
    const std::string game = "games/" + name;
    std::filesystem::create_directories(folder.Host(game));
    for (const auto& [file, bytes] : files)
        folder.Write(game + "/" + file, bytes);
    const std::string program = MakePlayFolder(folder, folder.Host(game), name);
    return RunHeadless(folder, program);
}

const std::string kBackMissing = Utf8(u8"背景ＣＧ（Back.jpg または Back.bmp）がありません.");
const std::string kNoProjectFile = Utf8(u8"にはプロジェクトファイル Game.qls がありません");
const std::string kNoStartScript = Utf8(u8"には開始スクリプトの指定 ($GSS) がありません");
const std::string kBlockGameStarted = Utf8(u8" 開始スクリプトがないので、組み込みのブロックゲームが始まるところでした.\n");

TEST(FirstRunTest, TheBlockGameOfAFolderWithoutAStartScriptEndsOnItsErrorWithStatusOne)
{
    // Random bytes with no line break: one line that is neither a definition nor a command.
    std::string noise;
    std::uint32_t seed = 777;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char c = static_cast<char>(seed >> 24);
        noise += c == '\n' || c == '\r' ? 'x' : c;
    }
    // The box about the picture says first why the block game was to start at all.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string heading;
    } cases[] = {
        {"an empty folder", {}, Utf8(u8"エラー: Mine") + " " + kNoProjectFile + "." + kBlockGameStarted},
        {"a project file without a start script", {{"Game.qls", "$GCP = \"Blocks\"\r\n"}},
         Utf8(u8"エラー: Mine/Game.qls ") + kNoStartScript + "." + kBlockGameStarted},
        {"a mistyped start-script key", {{"game.QLS", "$GSX = \"Mine\\Start.qsn\"\r\n"}, {"Start.qsn", "@CED\r\n"}},
         Utf8(u8"エラー: Mine/game.QLS ") + kNoStartScript + "." + kBlockGameStarted},
    };
    for (const auto& c : cases) {
        CTempFolder folder;
        const CHeadlessRun run = Play(folder, "Mine", c.files);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_EQ(CountOf(run.output, kBackMissing), 1u) << c.what << "\n" << run.output;
        EXPECT_EQ(CountOf(run.output, c.heading + kBackMissing), 1u) << c.what << "\n" << run.output;
    }
    // A project file of noise either fails to read or plays the block game: it never ends well.
    CTempFolder folder;
    const CHeadlessRun run = Play(folder, "Noise", {{"Game.qls", noise}});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(CountOf(run.output, kNoProjectFile), 0u) << run.output;
}

TEST(FirstRunTest, AMistypedCellSizeEndsTheBlockGameWithItsLineAndStatusOne)
{
    CTempFolder folder;
    const CHeadlessRun run = Play(folder, "Mine", {{"Game.qls", "#UBS=0,20\r\n"}});
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string line = Utf8(u8"エラー: Mine/Game.qls ") + kNoStartScript + "." + kBlockGameStarted +
                             Utf8(u8"Mine/Game.qls の #UBS（ブロックの大きさ）の横幅は1pixel以上でなくてはなりません.\n");
    EXPECT_EQ(CountOf(run.output, line), 1u) << run.output;
    EXPECT_EQ(CountOf(run.output, kBackMissing), 0u) << "the key is checked first\n" << run.output;
}

TEST(FirstRunTest, AGameSavedInUtf8IsToldOncePerFileAndATextLineWithoutAWindowOnce)
{
    CTempFolder folder;
    // Game.qls in code page 932; the script in UTF-8 (a comment and a text line); the text
    // line finds no message window, twice.
    const std::string script = Utf8(u8"; はじめてのゲーム\r\nこんにちは。#\r\nもう一度。#\r\n@SBC \"U\\Start.qsn\", \":E\"\r\n"
                                     u8":E\r\n@CED\r\n");
    const CHeadlessRun run = Play(folder, "U", {{"Game.qls", "$GCP = \"テスト\"\r\n$GSS = \"U\\Start.qsn\"\r\n"},
                                             {"Start.qsn", script}});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(CountOf(run.output, Utf8(u8"エラー: U/Start.qsn は UTF-8 のファイルです: CP932 で保存してください")), 1u)
        << run.output;
    EXPECT_EQ(CountOf(run.output, "Game.qls"), 0u) << "the project file is code page 932\n" << run.output;
    EXPECT_EQ(CountOf(run.output, Utf8(u8"文字を表示できるレイヤーが無いのに文字を表示しようとしています")), 1u)
        << run.output;
}

TEST(FirstRunTest, TheFirstUtf8FileOfARunIsAlsoToldInABoxThatTheGameGoesOnAfter)
{
    CTempFolder folder;
    // Two scripts in UTF-8: each is reported on the terminal, the box comes once.
    const std::string start = Utf8(u8"; はじめてのゲーム\r\n@SBC \"B\\Sub.qsn\", \":S\"\r\n@EOP \"back\"\r\n@CED\r\n");
    const std::string sub = Utf8(u8":S\r\n; はじめてのゲーム\r\n@SBR\r\n");
    const CHeadlessRun run = Play(folder, "B", {{"Game.qls", "$GSS = \"B\\Start.qsn\"\r\n"},
                                             {"Start.qsn", start},
                                             {"Sub.qsn", sub}});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string box = Utf8(u8"警告: ");
    const std::string told = Utf8(u8" は UTF-8 のファイルです: CP932 で保存してください");
    EXPECT_EQ(CountOf(run.output, box + "B/Start.qsn" + told), 1u) << run.output;
    EXPECT_EQ(CountOf(run.output, box), 1u) << "one box per run\n" << run.output;
    // What the player then meets: garbled letters, a text line that never waits, choices that
    // cannot be made.
    EXPECT_EQ(CountOf(run.output, Utf8(u8"このまま続けますが、CP932 で保存し直すまで、ゲームは正しく動かないことがあります.")),
              1u)
        << run.output;
    EXPECT_EQ(CountOf(run.output, "B/Sub.qsn" + told), 1u) << "the terminal still hears of each file\n"
                                                          << run.output;
}

TEST(FirstRunTest, AUtf8ProjectFileIsNamedAsItIsOnDisk)
{
    CTempFolder folder;
    const CHeadlessRun run = Play(folder, "P", {{"GAME.qls", Utf8(u8"; はじめてのゲーム\r\n$GSS = \"P\\Start.qsn\"\r\n")},
                                             {"Start.qsn", "@CED\r\n"}});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(CountOf(run.output, Utf8(u8"警告: P/GAME.qls は UTF-8 のファイルです")), 1u) << run.output;
}

TEST(FirstRunTest, StaleTemporaryFilesOfDeadProcessesAreRemovedAtStart)
{
    // A pid that surely ran and ended: a child that has been waited for.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);

    CTempFolder folder;
    const std::string stale = ".qls-" + std::to_string(dead) + "-0.tmp";
    const std::string live = ".qls-" + std::to_string(getpid()) + "-3.tmp";
    const std::string other = ".qls-notes.tmp";
    for (const std::string& name : {stale, live, other})
        folder.Write(name, "half a save");
    const CHeadlessRun run = Play(folder, "T", {{"Game.qls", "$GSS = \"T\\Start.qsn\"\r\n"}, {"Start.qsn", "@CED\r\n"}});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.Host(stale)));
    EXPECT_TRUE(std::filesystem::exists(folder.Host(live))) << "its writer still runs";
    EXPECT_TRUE(std::filesystem::exists(folder.Host(other))) << "not a name the player makes";
}

} // namespace
