// Folders whose names code page 932 cannot carry there and back (what Linux users and their
// tools write), and host paths with ".." after a link: the player plays there, keeps its files
// there, and names them as the host spells them. Host names are written as bytes: this source's
// literals are code page 932.
#include "core/program/PlayerProcess.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A game whose start script counts its plays in a game variable and writes the count into the
// settings, with a mark of its own ("Game.<mark>=1").
void WriteCountingGame(const fs::path& folder, const std::string& startScript, const std::string& mark = "mine")
{
    WriteFile(folder / "Game.qls", "$GSS = \"" + startScript + "\"\r\n@CDG #ply\r\n");
    WriteFile(folder / "Start.qsn", "@CSS #ply, #ply+1\r\n@FWN \"ply\", #ply\r\n@FWN \"" + mark + "\", 1\r\n@CED\r\n");
}

// The play folder: "name" links to the game, "name.x86_64" to the player.
fs::path MakePlayFolderAt(const fs::path& play, const fs::path& game, const std::string& name)
{
    fs::create_directories(play);
    fs::create_symlink(game, play / name);
    fs::create_symlink(QLS_PLAYER_PATH, play / (name + ".x86_64"));
    return play / (name + ".x86_64");
}

struct Played {
    int status = -1;
    std::string output;
};

// Plays program from its folder headless (as user when not 0), its output in outputFile.
Played Play(const fs::path& program, const fs::path& workingFolder, const fs::path& outputFile,
            ChildEnvironment environment = {}, uid_t user = 0)
{
    environment["SDL_VIDEODRIVER"] = "dummy";
    environment["SDL_AUDIODRIVER"] = "dummy";
    std::vector<std::string> arguments;
    std::string started = program.string();
    if (user != 0) {
        const std::string id = std::to_string(user);
        arguments = {"--reuid=" + id, "--regid=" + id, "--clear-groups", started};
        started = "/usr/bin/setpriv";
    }
    Played played;
    const pid_t pid = StartChild(started, arguments, workingFolder.string(), environment, outputFile.string());
    if (pid <= 0)
        return played;
    const std::optional<int> status = WaitChild(pid, 60);
    played.status = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    played.output = ReadFile(outputFile);
    return played;
}

// Every file below a folder with its bytes (links by their targets), to see that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[name] = ReadFile(entry.path());
        else
            files[name] = "folder";
    }
    return files;
}

// Names Linux users type that code page 932 reads back as others, or cannot read at all.
struct HostName {
    const char* what;
    const char* bytes;
};
const HostName kHostNames[] = {
    {"a wave dash U+301C (Japanese input on Linux)", "\xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C"},  // 開発〜
    {"a minus sign U+2212", "a\xE2\x88\x92" "b"},
    {"a double vertical line U+2016", "a\xE2\x80\x96" "b"},
    {"an em dash U+2014", "a\xE2\x80\x94" "b"},
    {"cent, pound and not signs", "a\xC2\xA2\xC2\xA3\xC2\xAC" "b"},
    {"a yen sign, the separator's code", "a\xC2\xA5" "b"},
    {"bytes that are not UTF-8", "caf\xE9"},
};

TEST(HostNames, APlayFolderOrAFolderAboveItOfAnyNameKeepsThePlayAndItsFiles)
{
    for (const HostName& name : kHostNames) {
        for (const bool above : {false, true}) {
            SCOPED_TRACE(std::string(name.what) + (above ? ", a folder above the play folder" : ", the play folder"));
            CTempFolder root;
            const fs::path named = fs::path(root.Host()) / name.bytes;
            const fs::path play = above ? named / "play" : named;
            const fs::path program = MakePlayFolderAt(play, named / "game", "Foo");
            WriteCountingGame(named / "game", "Foo\\Start.qsn");
            const ChildEnvironment elsewhere{{"XDG_DATA_HOME", root.Host("data")}, {"XDG_CONFIG_HOME", root.Host("config")}};
            // Play, quit, play again: the second play reads what the first kept in that folder.
            for (int count = 1; count <= 2; ++count) {
                const Played played = Play(program, play, root.Host("output.txt"), elsewhere);
                ASSERT_EQ(played.status, 0) << played.output;
                EXPECT_EQ(played.output, "");
                EXPECT_NE(ReadFile(play / "Foo.INI").find("Game.ply=" + std::to_string(count) + "\r\n"),
                          std::string::npos)
                    << ReadFile(play / "Foo.INI");
            }
            EXPECT_TRUE(fs::is_regular_file(play / "Foo.SGV"));
            // Nothing anywhere else: no folder split at the yen sign, no data folder.
            std::vector<std::string> top;
            for (const auto& entry : fs::directory_iterator(root.Host()))
                top.push_back(entry.path().filename().string());
            std::vector<std::string> expected{name.bytes, "output.txt"};
            std::sort(top.begin(), top.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(top, expected);
        }
    }
}

TEST(HostNames, MessagesNameFoldersAsTheHostSpellsThem)
{
    for (const HostName& name : kHostNames) {
        SCOPED_TRACE(name.what);
        CTempFolder root;
        const fs::path play = fs::path(root.Host()) / name.bytes;
        fs::create_directories(play);
        fs::create_symlink(QLS_PLAYER_PATH, play / "Foo.x86_64");  // and no game folder "Foo"
        const Played played = Play(play / "Foo.x86_64", play, root.Host("output.txt"));
        EXPECT_EQ(played.status, 1);
        // UTF-8 as it is on disk; a byte that is not UTF-8 shown as "\xNN", never dropped.
        std::string shown = (play / "Foo").string();
        if (const auto at = shown.find("caf\xE9"); at != std::string::npos)
            shown.replace(at, 4, "caf\\xE9");
        EXPECT_NE(played.output.find(shown + " "), std::string::npos) << played.output;
    }
}

// The other user of the yen case: uid 12345 owns "a/b/", open to everyone, beside our "a¥b/".
constexpr uid_t kPlayer = 65534;
constexpr uid_t kNeighbour = 12345;

void Own(const fs::path& path, uid_t user)
{
    for (const auto& entry : fs::recursive_directory_iterator(path))
        ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0) << entry.path();
    ASSERT_EQ(::lchown(path.c_str(), user, user), 0);
}

TEST(HostNames, AYenSignIsALetterAndAnotherUsersFolderBesideItIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to play as two users";
    CTempFolder root;
    fs::permissions(root.Host(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path mine = fs::path(root.Host()) / "a\xC2\xA5" "b";
    const fs::path program = MakePlayFolderAt(mine, mine / "Gm", "G");
    WriteCountingGame(mine / "Gm", "G\\Start.qsn");
    Own(mine, kPlayer);
    const fs::path theirs = fs::path(root.Host()) / "a" / "b";
    WriteCountingGame(theirs / "G", "G\\Start.qsn", "theirs");
    fs::permissions(theirs, fs::perms::all);
    fs::permissions(theirs.parent_path(), fs::perms::all);
    Own(fs::path(root.Host()) / "a", kNeighbour);
    const auto before = Snapshot(fs::path(root.Host()) / "a");
    fs::create_directories(root.Host("out"));
    fs::permissions(root.Host("out"), fs::perms::all);

    for (int count = 1; count <= 2; ++count) {
        const Played played = Play(program, mine, root.Host("out/output.txt"), {{"XDG_DATA_HOME", root.Host("data")}}, kPlayer);
        ASSERT_EQ(played.status, 0) << played.output;
        const std::string settings = ReadFile(mine / "G.INI");
        EXPECT_NE(settings.find("Game.ply=" + std::to_string(count) + "\r\n"), std::string::npos) << settings;
        EXPECT_NE(settings.find("Game.mine=1\r\n"), std::string::npos) << settings;
    }
    EXPECT_EQ(Snapshot(fs::path(root.Host()) / "a"), before);
    EXPECT_FALSE(fs::exists(root.Host("data")));
}

// R/a/deep/er, and R/b/ln -> R/a/deep/er: after the link, ".." is R/a/deep.
struct LinkedSteps {
    CTempFolder root;
    fs::path Path(const std::string& relative) const { return fs::path(root.Host()) / relative; }

    LinkedSteps()
    {
        fs::permissions(root.Host(), fs::perms::all);
        fs::create_directories(Path("a/deep/er"));
        fs::create_directories(Path("b"));
        fs::create_symlink(Path("a/deep/er"), Path("b/ln"));
        for (const char* folder : {"a", "a/deep", "a/deep/er", "b"})
            fs::permissions(Path(folder), fs::perms::all);
    }
};

TEST(HostNames, AStepUpAfterALinkInTheDataFolderIsTheSystems)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to play as a user who cannot write the play folder";
    const struct {
        const char* what;
        const char* variable;
        const char* userFiles;  // below R/a/deep
    } cases[] = {
        {"XDG_DATA_HOME", "XDG_DATA_HOME", "data/QLS"},
        {"HOME", "HOME", "data/.local/share/QLS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedSteps steps;
        // A play folder this user cannot write: the files go to the data folder.
        const fs::path play = steps.Path("play");
        const fs::path program = MakePlayFolderAt(play, steps.Path("game"), "Foo");
        WriteCountingGame(steps.Path("game"), "Foo\\Start.qsn");
        fs::permissions(play, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        ChildEnvironment environment{{"XDG_DATA_HOME", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt}};
        environment[c.variable] = steps.Path("b/ln/../data").string();
        const Played played = Play(program, play, steps.Path("output.txt"), environment, kPlayer);
        ASSERT_EQ(played.status, 0) << played.output;
        const std::string settings = ReadFile(steps.Path("a/deep") / c.userFiles / "Foo.INI");
        EXPECT_NE(settings.find("Game.ply=1\r\n"), std::string::npos) << played.output;
        EXPECT_FALSE(fs::exists(steps.Path("b/data"))) << "the step taken along the text";
    }
}

TEST(HostNames, AStepUpAfterALinkInTheProgramsPathIsTheSystems)
{
    LinkedSteps steps;
    // The game beside the program the system finds, and another beside the one the text names.
    const fs::path real = steps.Path("a/deep/play");
    MakePlayFolderAt(real, steps.Path("a/deep/game"), "Foo");
    WriteCountingGame(steps.Path("a/deep/game"), "Foo\\Start.qsn", "real");
    MakePlayFolderAt(steps.Path("b/play"), steps.Path("b/game"), "Foo");
    WriteCountingGame(steps.Path("b/game"), "Foo\\Start.qsn", "decoy");
    const Played played = Play(steps.Path("b/ln/../play/Foo.x86_64"), real, steps.Path("output.txt"));
    ASSERT_EQ(played.status, 0) << played.output;
    const std::string settings = ReadFile(real / "Foo.INI");
    EXPECT_NE(settings.find("Game.real=1\r\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("decoy"), std::string::npos) << settings;
}

TEST(HostNames, AScriptsSharedCodeFindsEitherSpellingOnDisk)
{
    // "ゲ" + 〜 U+301C or ～ U+FF5E: what unpacking tools and users choose for 0x8160.
    const char* const spellings[] = {"\xE3\x82\xB2\xE3\x80\x9C", "\xE3\x82\xB2\xEF\xBD\x9E"};
    for (const char* folderName : spellings) {
        for (const char* scriptName : spellings) {
            SCOPED_TRACE(std::string(folderName) + "/" + scriptName);
            CTempFolder root;
            const fs::path play = fs::path(root.Host()) / "play";
            const fs::path program = MakePlayFolderAt(play, fs::path(root.Host()) / folderName, folderName);
            // The project file names the folder and the script in code page 932: "ゲ～\ゲ～.qsn".
            WriteCountingGame(fs::path(root.Host()) / folderName, "\x83\x51\x81\x60\\\x83\x51\x81\x60.qsn");
            fs::rename(fs::path(root.Host()) / folderName / "Start.qsn",
                       fs::path(root.Host()) / folderName / (std::string(scriptName) + ".qsn"));
            const Played played = Play(program, play, root.Host("output.txt"));
            ASSERT_EQ(played.status, 0) << played.output;
            EXPECT_NE(ReadFile(play / (std::string(folderName) + ".INI")).find("Game.ply=1\r\n"), std::string::npos);
        }
    }
}

// The player's own files are named after its program as spelt: the games "x〜" and "x～" (both
// 0x8160 in code page 932) in one play folder keep theirs apart, and "X〜.SGV" in another letter
// case is still "x〜"'s.
TEST(HostNames, TwoGamesWhoseNamesShareACodeKeepTheirOwnFiles)
{
    const std::string wave = "x\xE3\x80\x9C", fullWidth = "x\xEF\xBD\x9E";
    CTempFolder root;
    const fs::path play = fs::path(root.Host()) / "play";
    for (const auto& [name, mark] : {std::pair{wave, "wave"}, std::pair{fullWidth, "full"}}) {
        fs::create_directories(play / name);
        fs::create_symlink(QLS_PLAYER_PATH, play / (name + ".x86_64"));
        // Each start script stands outside the game folders, whose names a script spells alike.
        WriteFile(play / name / "Game.qls", "$GSS = \"" + std::string(mark) + ".qsn\"\r\n@CDG #ply\r\n");
        WriteFile(play / (std::string(mark) + ".qsn"),
                  "@CSS #ply, #ply+1\r\n@FWN \"ply\", #ply\r\n@FWN \"" + std::string(mark) + "\", 1\r\n@CED\r\n");
    }
    const ChildEnvironment elsewhere{{"XDG_DATA_HOME", root.Host("data")}, {"XDG_CONFIG_HOME", root.Host("config")}};
    ASSERT_EQ(Play(play / (fullWidth + ".x86_64"), play, root.Host("output.txt"), elsewhere).status, 0);
    const std::string theirs = ReadFile(play / (fullWidth + ".INI"));
    const std::string theirVariables = ReadFile(play / (fullWidth + ".SGV"));
    ASSERT_FALSE(theirVariables.empty());

    for (int count = 1; count <= 2; ++count) {
        const Played played = Play(play / (wave + ".x86_64"), play, root.Host("output.txt"), elsewhere);
        ASSERT_EQ(played.status, 0) << played.output;
        const std::string settings = ReadFile(play / (wave + ".INI"));
        EXPECT_NE(settings.find("Game.ply=" + std::to_string(count) + "\r\n"), std::string::npos) << settings;
        EXPECT_EQ(settings.find("Game.full"), std::string::npos) << settings;
    }
    EXPECT_EQ(ReadFile(play / (fullWidth + ".INI")), theirs);
    EXPECT_EQ(ReadFile(play / (fullWidth + ".SGV")), theirVariables);

    // Copied in another letter case, the files are still this game's.
    fs::rename(play / (wave + ".INI"), play / ("X" + wave.substr(1) + ".INI"));
    fs::rename(play / (wave + ".SGV"), play / ("X" + wave.substr(1) + ".SGV"));
    ASSERT_EQ(Play(play / (wave + ".x86_64"), play, root.Host("output.txt"), elsewhere).status, 0);
    EXPECT_NE(ReadFile(play / ("X" + wave.substr(1) + ".INI")).find("Game.ply=3\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(play / (wave + ".INI")));
    EXPECT_EQ(ReadFile(play / (fullWidth + ".INI")), theirs);
}

// Playing "G〜" in another user's open folder where that user keeps "G～"'s files: they are never
// read, replaced or set aside, and the player's own are made beside them.
TEST(HostNames, AnotherUsersFilesOfTheOtherCharacterAreLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to play as two users";
    const std::string mine = "G\xE3\x80\x9C", theirs = "G\xEF\xBD\x9E";
    CTempFolder root;
    fs::permissions(root.Host(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path shared = fs::path(root.Host()) / "shared";
    WriteCountingGame(shared / mine, "Start.qsn");
    fs::rename(shared / mine / "Start.qsn", shared / "Start.qsn");
    fs::create_symlink(QLS_PLAYER_PATH, shared / (mine + ".x86_64"));
    WriteFile(shared / (theirs + ".INI"), "Game.theirs=1\r\nSystem.FullScreen=1\r\n");
    WriteFile(shared / (theirs + ".SGV"), "not the variables of this game");
    WriteFile(shared / (theirs + ".IPL"), "theirs");
    Own(shared, kNeighbour);
    fs::permissions(shared, fs::perms::all);
    const auto before = Snapshot(shared);
    fs::create_directories(root.Host("out"));
    fs::permissions(root.Host("out"), fs::perms::all);

    const Played played =
        Play(shared / (mine + ".x86_64"), shared, root.Host("out/output.txt"), {{"XDG_DATA_HOME", root.Host("data")}}, kPlayer);
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(played.output.find(".damaged"), std::string::npos) << played.output;
    const std::string settings = ReadFile(shared / (mine + ".INI"));
    EXPECT_NE(settings.find("Game.ply=1\r\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("theirs"), std::string::npos) << settings;
    auto after = Snapshot(shared);
    for (const char* ending : {".INI", ".SGV", ".IPL"})
        EXPECT_EQ(after.erase(mine + ending), 1u) << ending;
    EXPECT_EQ(after, before);
}

} // namespace
