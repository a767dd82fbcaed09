// What a user meets when the player cannot start: a line on stderr that says why (the error box
// of a run without a display) and a non-zero exit status.
#include "core/program/PlayerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The UTF-8 bytes of a text (this file's literals are code page 932).
std::string StartUtf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

struct Case {
    const char* what;
    const char* game;   // the play folder's name for the game folder
    bool ownGame;       // a game folder made here (else the sample, under another name)
    std::string gameQls; // written into the own game folder
    bool display;       // false: no display at all, else SDL's dummy driver
    std::string stderrLine;
};

TEST(StartFailureTest, ThePlayerSaysWhyAndEndsWithStatusOne)
{
    // Bytes of no text at all, in lines: not one of them a definition, command or label.
    std::string garbage;
    std::uint32_t seed = 12345;
    for (int i = 1; i <= 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>(i % 41 == 0 ? '\n' : 0x80 | (seed >> 24));
    }

    const Case cases[] = {
        {"no display", "Wait", true, "$GSS = \"Wait\\Start.qsn\"\r\n", false,
         StartUtf8(u8"エラー: ウィンドウを開けません: no display")},
        {"a renamed copy of the sample", "Foo", false, {}, true,
         StartUtf8(u8"エラー: 開始スクリプト Sample\\Start.qsn が見つかりません.\n"
              u8"スクリプトはファイル名をゲームフォルダから書きます. このゲームのフォルダは Foo です.\n")},
        {"a Game.qls of garbage", "Junk", true, garbage, true,
         StartUtf8(u8"エラー: Junk/Game.QLS を読めません: 定義 (#, $)、命令 (@)、ラベル (:) の行が一つもありません.\n")},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        std::string game = QLS_SAMPLE_FOLDER;
        if (c.ownGame) {
            std::filesystem::create_directory(folder.Host("game"));
            folder.Write("game/Game.qls", c.gameQls);
            folder.Write("game/Start.qsn", "@CWT 60000\r\n@CED\r\n");
            game = folder.Host("game");
        }
        const std::string program = MakePlayFolder(folder, game, c.game);
        CPlayerRun run;
        run.output = folder.Host("output.txt");
        if (c.display) {
            run.environment["SDL_VIDEODRIVER"] = "dummy";
        } else {
            run.environment["SDL_VIDEODRIVER"] = std::nullopt;
            run.environment["DISPLAY"] = std::nullopt;
            run.environment["WAYLAND_DISPLAY"] = std::nullopt;
        }
        const pid_t pid = StartPlayer(program, folder.Host(), run);
        ASSERT_GT(pid, 0) << c.what;
        EXPECT_EQ(WaitExit(pid, 60), 1) << c.what;
        const std::string output = folder.Read("output.txt");
        EXPECT_NE(output.find(c.stderrLine), std::string::npos) << c.what << "\n" << output;
    }
}

} // namespace
