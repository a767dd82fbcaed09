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
    std::string archive; // when given, the game is this "<game>.dat" instead of a folder
    bool noGameFolder = false; // the program "<game>" (no suffix) beside no folder of its name
};

std::string Word(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

struct Member {
    std::string name;
    std::string stored;
    std::uint32_t unpacked;
};

// A "quorpkDx" archive (268-byte entries: 256-byte name, offset, unpacked and stored size),
// cut to its first `length` bytes.
std::string DxArchive(const std::vector<Member>& members, std::size_t length = std::string::npos)
{
    std::string head = "quorpkDx" + Word(static_cast<std::uint32_t>(members.size()));
    std::string data;
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 268 * members.size());
    for (const Member& member : members) {
        std::string name = member.name;
        name.resize(256, '\0');
        head += name + Word(offset) + Word(member.unpacked) + Word(static_cast<std::uint32_t>(member.stored.size()));
        offset += static_cast<std::uint32_t>(member.stored.size());
        data += member.stored;
    }
    return (head + data).substr(0, length);
}

// An LZSS stream of literals only: a flag byte of ones before each eight bytes.
std::string LiteralLzss(const std::string& text)
{
    std::string stream;
    for (std::size_t at = 0; at < text.size(); at += 8)
        stream += '\xFF' + text.substr(at, 8);
    return stream;
}

TEST(StartFailureTest, ThePlayerSaysWhyAndEndsWithStatusOne)
{
    // Bytes of no text at all, in lines: not one of them a definition, command or label.
    std::string garbage;
    std::uint32_t seed = 12345;
    for (int i = 1; i <= 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>(i % 41 == 0 ? '\n' : 0x80 | (seed >> 24));
    }

    const std::string packedQls = "$GSS = \"Pk\\Start.qsn\"\r\n";
    const std::string packedStart = "@CWT 60000\r\n@CED\r\n";
    const Case cases[] = {
        {"no display", "Wait", true, "$GSS = \"Wait\\Start.qsn\"\r\n", false,
         StartUtf8(u8"エラー: ウィンドウを開けません: no display"), {}},
        {"a renamed copy of the sample", "Foo", false, {}, true,
         StartUtf8(u8"エラー: 開始スクリプト Sample/Start.qsn が見つかりません.\n"
              u8"スクリプトはファイル名をゲームフォルダから書きます. このゲームのフォルダは Foo です.\n"), {}},
        {"a Game.qls of garbage", "Junk", true, garbage, true,
         StartUtf8(u8"エラー: Junk/Game.qls を読めません: 定義 (#, $)、命令 (@)、ラベル (:) の行が一つもありません.\n"), {}},
        {"an in-memory start script that does not exist", "Mem", true, "$GSS = \":Nope.qsn\"\r\n", true,
         StartUtf8(u8"エラー: 開始スクリプト :Nope.qsn が見つかりません.\n"), {}},
        {"a packed start script that claims more than its data", "Pk", true, {}, true,
         StartUtf8(u8"エラー: 開始スクリプト Pk/Start.qsn を読めません: 読み込みに失敗しました (ファイルかアーカイブが壊れています).\n"),
         DxArchive({{"Game.qls", packedQls, static_cast<std::uint32_t>(packedQls.size())},
                    {"Start.qsn", std::string(17, 'x'), 1000}})},
        {"a packed start script cut inside its data", "Pk", true, {}, true,
         StartUtf8(u8"エラー: 開始スクリプト Pk/Start.qsn を読めません: 読み込みに失敗しました (ファイルかアーカイブが壊れています).\n"),
         DxArchive({{"Game.qls", packedQls, static_cast<std::uint32_t>(packedQls.size())},
                    {"Start.qsn", LiteralLzss(packedStart), static_cast<std::uint32_t>(packedStart.size())}},
                   12 + 2 * 268 + packedQls.size() + 12)},
        {"a packed start script that claims no bytes for its 17", "Pk", true, {}, true,
         StartUtf8(u8"エラー: 開始スクリプト Pk/Start.qsn を読めません: 読み込みに失敗しました (ファイルかアーカイブが壊れています).\n"),
         DxArchive({{"Game.qls", packedQls, static_cast<std::uint32_t>(packedQls.size())},
                    {"Start.qsn", std::string(17, 'x'), 0}})},
        // build/QlsPlayer started from the clone's root.
        {"a program beside no game folder", "QlsPlayer", false, {}, true,
         StartUtf8(u8" がありません.\nプログラムは、自分と同じ名前 (拡張子を除く) のフォルダをゲームフォルダとして遊びます. "
                   u8"ゲームを始めるには ./run.sh <ゲームフォルダ> を使ってください.\n"),
         {}, true},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        std::string game = QLS_SAMPLE_FOLDER;
        if (!c.archive.empty()) {
            folder.Write(std::string(c.game) + ".dat", c.archive);
        } else if (c.ownGame) {
            std::filesystem::create_directory(folder.Host("game"));
            folder.Write("game/Game.qls", c.gameQls);
            folder.Write("game/Start.qsn", "@CWT 60000\r\n@CED\r\n");
            game = folder.Host("game");
        }
        std::string program = folder.Host(std::string(c.game) + ".x86_64");
        if (c.noGameFolder)
            program = folder.Host(c.game);
        if (c.noGameFolder || !c.archive.empty())
            std::filesystem::create_symlink(QLS_PLAYER_PATH, program);
        else
            program = MakePlayFolder(folder, game, c.game);
        CPlayerRun run;
        run.output = folder.Host("output.txt");
        if (c.display) {
            run.environment["SDL_VIDEODRIVER"] = "dummy";
        } else {
            run.environment["SDL_VIDEODRIVER"] = std::nullopt;
            run.environment["DISPLAY"] = std::nullopt;
            run.environment["WAYLAND_DISPLAY"] = std::nullopt;
            run.environment["XDG_RUNTIME_DIR"] = std::nullopt;
        }
        const pid_t pid = StartPlayer(program, folder.Host(), run);
        ASSERT_GT(pid, 0) << c.what;
        EXPECT_EQ(WaitExit(pid, 60), 1) << c.what;
        const std::string output = folder.Read("output.txt");
        const std::string line =
            c.noGameFolder ? StartUtf8(u8"エラー: ゲームフォルダ ") + program + c.stderrLine : c.stderrLine;
        EXPECT_NE(output.find(line), std::string::npos) << c.what << "\n" << output;
        if (!c.display) { // the player's own reason first: no library's line about a display it looked for
            EXPECT_EQ(output.rfind(line, 0), 0u) << c.what << "\n" << output;
        }
        if (c.noGameFolder) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.Host())) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "output.txt" || name == c.game) << c.what << ": made " << name;
            }
        }
    }
}

TEST(StartFailureTest, AWindowSystemReasonInJapaneseReadsInTheBox)
{
    // SDL names the driver it lacks in its reason, which is host text.
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GSS = \"Wait\\Start.qsn\"\r\n");
    folder.Write("game/Start.qsn", "@CWT 60000\r\n@CED\r\n");
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    run.environment["SDL_VIDEODRIVER"] = StartUtf8(u8"ゲーム");
    const pid_t pid = StartPlayer(MakePlayFolder(folder, folder.Host("game"), "Wait"), folder.Host(), run);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid, 60), 1);
    const std::string output = folder.Read("output.txt");
    EXPECT_NE(output.find(StartUtf8(u8"エラー: ウィンドウを開けません: ゲーム not available\n")), std::string::npos)
        << output;
}

} // namespace
