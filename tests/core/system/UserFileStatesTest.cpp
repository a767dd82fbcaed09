// Every state a player's file can be found in, for the settings (Foo.INI), the game variables
// (Foo.SGV), the read lines (Foo.IPL) and a save slot (Foo.S00), on real files: a whole play of a
// small game in a child process (as root, or as another user where the state needs one), then
// what it read, wrote, kept, set aside, where it wrote, and what it said on the terminal.
#include "core/system/QGameSystem.h"

#include "support/TempFolder.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/EnvPath.h"
#include "platform/runtime/ModulePath.h"
#include "script/passed/QPassedLine.h"
#include "script/scope/QScope.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <tuple>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;    // the player, where a state needs one who is not root
constexpr uid_t kStranger = 12345;     // the owner of links planted by someone else

// The UTF-8 bytes of a text (this file's literals are code page 932).
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

enum class Kind { Settings, Variables, ReadLines, SlotSave, SlotLoad };
const char* EndingOf(Kind kind)
{
    switch (kind) {
    case Kind::Settings: return "INI";
    case Kind::Variables: return "SGV";
    case Kind::ReadLines: return "IPL";
    default: return "S00";
    }
}
bool IsSlot(Kind kind) { return kind == Kind::SlotSave || kind == Kind::SlotLoad; }

// One play's folders: R/play is the working folder beside the game R/play/Foo, R/keep holds
// what links lead to, R/data the next folder for the player's files.
struct Scene {
    CTempFolder root;
    std::string Play(const std::string& name = {}) const { return root.Host("play/" + name); }
    std::string Keep(const std::string& name = {}) const { return root.Host("keep/" + name); }
    std::string Data(const std::string& name = {}) const { return root.Host("data/QLS/" + name); }
};

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Whether a regular file is at the end of the name's links (a link loop has none).
bool IsRegular(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A regular file's bytes; empty for anything else (a FIFO is never opened).
std::string ReadBytes(const std::string& path)
{
    if (!IsRegular(path))
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void MakeGame(const Scene& scene, bool keepsVariables)
{
    fs::create_directories(scene.Play("Foo"));
    fs::create_directories(scene.Keep());
    fs::create_directories(scene.Data());
    WriteBytes(scene.Play("Foo/Game.qls"),
               std::string("$GSS = \"Foo\\Start.qsn\"\r\n") + (keepsVariables ? "@CDG #ply\r\n" : ""));
    // Counts the plays in the variables and in a key of the settings, says in the settings which
    // count of plays it read from the variables, and takes the snapshot a slot is saved from.
    WriteBytes(scene.Play("Foo/Start.qsn"), std::string(keepsVariables ? "@CSS #ply, #ply+1\r\n" : "@CDF #ply\r\n") +
                                                "@CDF #n\r\n@FRN \"n\", #n\r\n@FWN \"n\", #n+1\r\n@FWN \"ply\", #ply\r\n"
                                                "@LCA\r\n@CED\r\n");
    for (const std::string& folder : {scene.root.Host(), scene.Play(), scene.Keep(), scene.root.Host("data")})
        fs::permissions(folder, fs::perms::all);
    for (const char* file : {"out.txt", "result.txt"}) {
        WriteBytes(scene.root.Host(file), "");
        fs::permissions(scene.root.Host(file), fs::perms::all);
    }
}

struct PlayResult {
    int status = -1;
    std::string terminal;    // stderr
    bool slotDone = false;   // the slot was saved or loaded
    std::string slotReason;  // why not (code page 932)
};

// Plays the game in a child process as user (0: as this one), with a slot saved or loaded after
// the script ends when the kind asks for it.
PlayResult Play(const Scene& scene, uid_t user, Kind kind)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);  // a play that waits for good (a FIFO opened) ends the row, not the run
        const int out = ::open(scene.root.Host("out.txt").c_str(), O_WRONLY | O_TRUNC);
        ::dup2(out, 2);
        if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(90);
        ::setenv("XDG_DATA_HOME", scene.root.Host("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", scene.root.Host("config").c_str(), 1);
        if (::chdir(scene.Play().c_str()) != 0)
            ::_exit(91);
        SetHostModulePath(scene.Play("Foo.x86_64").c_str());
        int status = 0;
        {
            QGameSystem system;
            system.LoadStartup();
            system.Init(nullptr);
            for (int frame = 0; frame < 50 && system.Update(); ++frame)
                system.Draw();
            if (IsSlot(kind)) {
                const bool done = kind == Kind::SlotSave ? system.SaveSlots.SaveSlot(0, {}) : system.SaveSlots.LoadSlot(0);
                std::ofstream(scene.root.Host("result.txt")) << (done ? "1" : "0") << system.SaveSlots.GetFailureReason();
            }
            system.Term();
            status = system.ExitCode;
        }
        ::_exit(status);
    }
    PlayResult result;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return result;
    result.status = WEXITSTATUS(status);
    result.terminal = ReadBytes(scene.root.Host("out.txt"));
    const std::string slot = ReadBytes(scene.root.Host("result.txt"));
    result.slotDone = slot.starts_with("1");
    result.slotReason = slot.empty() ? std::string() : slot.substr(1);
    return result;
}

// The files of an earlier play, as the game writes them: one play counted in the settings and the
// variables, read lines that also hold an earlier script's ("old.qsn"), and slot 0.
std::string EarlierBytes(Kind kind)
{
    CTempFolder folder;
    std::string engine;
    HostToEnginePath(folder.Host("file"), engine);
    switch (kind) {
    case Kind::Settings: return "Game.n=1\r\nGame.ply=1\r\n";
    case Kind::Variables: {
        QScope scope;
        scope.DefineGame("#ply", 1);
        scope.SetNumber(100000000, "#ply", 0);
        QSerialize dump;
        scope.SaveGameScope(dump);
        EXPECT_TRUE(dump.Save(engine, false));
        return ReadBytes(folder.Host("file"));
    }
    case Kind::ReadLines: {
        SetReadLineFlagsPath(engine);
        {
            QPassedLine lines;
            lines.AddFile("foo\\start.qsn", 7);
            lines.AddFile("old.qsn", 3);
            EXPECT_TRUE(lines.Save());
        }
        SetReadLineFlagsPath({});
        return ReadBytes(folder.Host("file"));
    }
    default: {
        // A slot holds the whole game: one is saved by a play.
        static const std::string slot = [] {
            Scene seed;
            MakeGame(seed, true);
            const PlayResult result = Play(seed, 0, Kind::SlotSave);
            EXPECT_EQ(result.status, 0) << result.terminal;
            EXPECT_TRUE(result.slotDone) << result.slotReason;
            return ReadBytes(seed.Play("Foo.S00"));
        }();
        return slot;
    }
    }
}

// The value of a settings key; nullopt when it is not there.
std::optional<int> IniValue(const std::string& path, const std::string& key)
{
    const std::string text = ReadBytes(path);
    const std::size_t at = text.find(key + "=");
    if (at == std::string::npos)
        return std::nullopt;
    return std::atoi(text.c_str() + at + key.size() + 1);
}

std::optional<std::int64_t> PlaysInVariables(const std::string& path)
{
    std::string engine;
    HostToEnginePath(path, engine);
    QSerialize dump;
    QScope scope;
    scope.DefineGame("#ply", 1);
    if (!dump.Load(engine, 0) || !scope.LoadGameScope(dump))
        return std::nullopt;
    return scope.GetNumber(QValue{0, "#ply"}) / 100000000;
}

std::vector<std::string> ScriptsInReadLines(const std::string& path)
{
    std::string engine;
    HostToEnginePath(path, engine);
    SetReadLineFlagsPath(engine);
    QPassedLine lines;
    std::vector<std::string> names;
    if (lines.Load() == QPassedLine::LoadResult::Loaded)
        for (int i = 0; i < lines.GetFileCount(); ++i)
            names.push_back(lines.GetFileName(i));
    SetReadLineFlagsPath({});
    std::sort(names.begin(), names.end());
    return names;
}

// What stands at a name, as a user would look: its kind, where a link leads, a file's bytes.
std::string Snapshot(const std::string& path, int hops = 0)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode))
        return "link to " + fs::read_symlink(path).string() + " owned by " + std::to_string(st.st_uid) + " -> " +
               (hops < 8 ? Snapshot(fs::path(path).parent_path() / fs::read_symlink(path), hops + 1) : "...");
    if (S_ISREG(st.st_mode))
        return "file of mode " + std::to_string(st.st_mode & 07777) + ": " + ReadBytes(path);
    return "node of type " + std::to_string(st.st_mode & S_IFMT);
}

// The file a name's links lead to.
std::string FinalTarget(const std::string& path)
{
    std::string at = path;
    for (int hop = 0; hop < 8 && fs::is_symlink(at); ++hop) {
        const fs::path next = fs::read_symlink(at);
        at = next.is_absolute() ? next.string() : (fs::path(at).parent_path() / next).string();
    }
    return at;
}

void ChownTree(const std::string& folder, uid_t user)
{
    ASSERT_EQ(::lchown(folder.c_str(), user, user), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0);
}

void PlantLink(const std::string& target, const std::string& link, uid_t owner)
{
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

struct Row {
    const char* state;
    Kind kind;
    // Makes the state at the name (host path of Foo.<ending> in the play folder).
    std::function<void(const Scene&, const std::string& name)> make;
    uid_t player = 0;
    bool keepsVariables = true;
    // What the play did with the file. Settings, variables, read lines:
    bool read = false;        // the earlier content was taken up (variables: the settings say so)
    bool written = false;     // the file, through its links, holds this play's content
    bool passedOver = false;  // the player's files were kept in the next folder, this one as it was
    const char* aside = "";   // the name beside it that holds its earlier bytes
    // The line said of it (% the name, @ the aside name, & the play folder's three files); empty:
    // none names it.
    const char8_t* line = u8"";
    bool notOpened = false;   // what the name leads to is never opened (a FIFO, a device)
    // A slot: saved into or loaded; why not.
    bool slotDone = false;
    const char* slotReason = nullptr;
};

std::string ExpandMarks(std::string text, const std::string& name, const std::string& aside, const Scene& scene)
{
    const std::string left = scene.Play("Foo.INI") + Utf8(u8"、") + scene.Play("Foo.SGV") + Utf8(u8"、") + scene.Play("Foo.IPL");
    for (const auto& [mark, value] : {std::pair{'%', name}, std::pair{'@', aside}, std::pair{'&', left}}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, 1, value);
    }
    return text;
}

std::string NameOfRow(const testing::TestParamInfo<Row>& info)
{
    std::string name = std::string(EndingOf(info.param.kind)) + (info.param.kind == Kind::SlotLoad ? "Load" : "") + "_" +
                       info.param.state;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Link helpers for the rows.
void LinkToKept(const Scene& scene, const std::string& name, const std::string& bytes)
{
    WriteBytes(scene.Keep("Real"), bytes);
    fs::create_symlink(scene.Keep("Real"), name);
}

void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }

void MakeDeviceLink(const Scene& scene, const std::string& name)
{
    // A node of the test's own, never one the system uses.
    ASSERT_EQ(::mknod(scene.Keep("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    fs::create_symlink(scene.Keep("null"), name);
}

// Where another user's link stands on the way to the file the player's own link leads to: in the
// first, a middle or the last folder of its path, or after a link of the player's at a file's
// place. The links are in a shared tree (R/shared, all sticky and world-writable, root's) and lead
// to the player's private folder R/victim, which holds a file of the same name.
enum class Position { First, Middle, Last, AfterFileLink };

// A row name made at run time, kept for the whole run.
const char* KeptText(std::string text)
{
    static std::deque<std::string> kept;
    return kept.emplace_back(std::move(text)).c_str();
}

void MakeLinkThroughSharedFolder(const Scene& scene, const std::string& name, Position position)
{
    const std::string base = fs::path(name).filename().string();
    const std::string r = scene.root.Host();
    fs::remove(name);
    for (const char* folder : {"shared", "shared/own", "shared/own/deep"}) {
        fs::create_directories(scene.root.Host(folder));
        fs::permissions(scene.root.Host(folder), fs::perms::all | fs::perms::sticky_bit);
    }
    // The victim's folder belongs to the player, as the play folder does.
    struct stat play {};
    ASSERT_EQ(::stat(scene.Play().c_str(), &play), 0);
    fs::create_directories(scene.root.Host("victim/a/b"));
    WriteBytes(scene.root.Host("victim/a/b/" + base), "the victim's own");
    ChownTree(scene.root.Host("victim"), play.st_uid);
    fs::permissions(scene.root.Host("victim"), fs::perms::owner_all);
    switch (position) {
    case Position::First:
        PlantLink("../victim", scene.root.Host("shared/evil"), kStranger);
        PlantLink("../shared/evil/a/b/" + base, name, play.st_uid);
        break;
    case Position::Middle:
        PlantLink("../../victim/a", scene.root.Host("shared/own/evil"), kStranger);
        PlantLink("../shared/own/evil/b/" + base, name, play.st_uid);
        break;
    case Position::Last:
        PlantLink("../../../victim/a/b", scene.root.Host("shared/own/deep/evil"), kStranger);
        PlantLink("../shared/own/deep/evil/" + base, name, play.st_uid);
        break;
    case Position::AfterFileLink:
        PlantLink("../victim", scene.root.Host("shared/evil"), kStranger);
        PlantLink("../shared/evil/a/b/" + base, scene.Keep("hop"), play.st_uid);
        PlantLink("../keep/hop", name, play.st_uid);
        break;
    }
}

// Everything below a folder, as a user would list it: names, kinds, a file's bytes, a link's target.
std::string TreeSnapshot(const std::string& folder)
{
    std::string listing;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        listing += it->path().string() + ": " + Snapshot(it->path().string(), 8) + "\n";
    return listing;
}

const std::string kDamaged("\x05\0\0", 3);

// Root's file of the earlier play, which anyone may read and write (a settings file must open for
// appending), in the play folder made sticky: the folder stays the player's.
std::function<void(const Scene&, const std::string&)> RootsFileInOwnStickyFolder(Kind kind)
{
    return [kind](const Scene& scene, const std::string& name) {
        fs::permissions(scene.Play(), fs::perms::all | fs::perms::sticky_bit);
        WriteBytes(name, EarlierBytes(kind));
        ASSERT_EQ(::chown(name.c_str(), 0, 0), 0);
        fs::permissions(name, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    };
}

// The rows every kind of file shares, and those of some kinds only.
std::vector<Row> Rows()
{
    std::vector<Row> rows;
    const auto none = [](const Scene&, const std::string& name) { fs::remove(name); };
    const auto earlier = [](Kind kind) {
        return [kind](const Scene&, const std::string& name) { WriteBytes(name, EarlierBytes(kind)); };
    };
    for (const Kind kind : {Kind::Settings, Kind::Variables, Kind::ReadLines}) {
        const bool settings = kind == Kind::Settings;
        rows.push_back({"missing", kind, none, 0, true, false, true});
        rows.push_back({"a link to a file not made yet", kind,
                        [](const Scene& scene, const std::string& name) {
                            fs::remove(name);
                            fs::create_symlink(scene.Keep("Real"), name);
                        },
                        0, true, false, true});
        rows.push_back({"a regular file", kind, earlier(kind), 0, true, true, true});
        rows.push_back({"a link to a regular file", kind,
                        [kind](const Scene& scene, const std::string& name) {
                            fs::remove(name);
                            LinkToKept(scene, name, EarlierBytes(kind));
                        },
                        0, true, true, true});
        if (settings) {
            rows.push_back({"marked read-only", kind,
                            [](const Scene&, const std::string& name) { fs::permissions(name, fs::perms::owner_read); }, 0,
                            true, false, false, true, "",
                            u8"警告: ユーザーファイル & は使いません: % に書き込めません. 新しいファイルは"});
        } else {
            rows.push_back({"marked read-only", kind,
                            [](const Scene&, const std::string& name) {
                                fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                            },
                            0, true, true, false, false, "",
                            u8"警告: ユーザーファイル % は読み取り専用なので、読み込むだけで書き込みません."});
        }
        // As its owner, who may write it but not read it.
        rows.push_back({"unreadable to its owner", kind,
                        [](const Scene&, const std::string& name) { fs::permissions(name, fs::perms::owner_write); },
                        kOtherUser, true, false, false, false, "",
                        u8"警告: ユーザーファイル % を読めません. 終了時にも書き込みません."});
        if (settings) {
            rows.push_back({"neither readable nor writable to its owner", kind,
                            [](const Scene&, const std::string& name) { fs::permissions(name, fs::perms::none); },
                            kOtherUser, true, false, false, true, "",
                            u8"警告: ユーザーファイル & は使いません: % に書き込めません. 新しいファイルは"});
            rows.push_back({"a link loop", kind,
                            [](const Scene&, const std::string& name) {
                                fs::remove(name);
                                fs::create_symlink(name, name);
                            },
                            0, true, false, false, true, "", u8"警告: ユーザーファイル & は使いません: % を読めません."});
            rows.push_back({"a FIFO", kind,
                            [](const Scene&, const std::string& name) {
                                fs::remove(name);
                                MakeFifo(name);
                            },
                            0, true, false, false, true, "", u8"警告: ユーザーファイル & は使いません: % は FIFO です.", true});
            rows.push_back({"a folder", kind,
                            [](const Scene&, const std::string& name) {
                                fs::remove(name);
                                fs::create_directory(name);
                            },
                            0, true, false, false, true, "", u8"警告: ユーザーファイル & は使いません: % は フォルダ です."});
        } else {
            rows.push_back({"a link loop", kind,
                            [](const Scene&, const std::string& name) {
                                fs::remove(name);
                                fs::create_symlink(name, name);
                            },
                            0, true, false, false, false, "", u8"警告: ユーザーファイル % を読めません. 終了時にも書き込みません."});
            rows.push_back({"damaged", kind, [](const Scene&, const std::string& name) { WriteBytes(name, kDamaged); }, 0,
                            true, false, true, false, ".damaged",
                            u8"エラー: ユーザーファイル % が壊れているため @ に移しました."});
            rows.push_back({"damaged, through a link", kind,
                            [](const Scene& scene, const std::string& name) {
                                fs::remove(name);
                                LinkToKept(scene, name, kDamaged);
                            },
                            0, true, false, true, false, ".damaged",
                            u8"エラー: ユーザーファイル % が壊れているため @ に移しました."});
            rows.push_back({"damaged, with .damaged taken", kind,
                            [](const Scene&, const std::string& name) {
                                WriteBytes(name, kDamaged);
                                WriteBytes(name + ".damaged", "an older one");
                            },
                            0, true, false, true, false, ".damaged.1",
                            u8"エラー: ユーザーファイル % が壊れているため @ に移しました."});
            rows.push_back({"a FIFO", kind,
                            [](const Scene&, const std::string& name) {
                                fs::remove(name);
                                MakeFifo(name);
                            },
                            0, true, false, false, false, "",
                            u8"警告: ユーザーファイル % は FIFO なので、読み込まず、終了時にも書き込みません.", true});
            rows.push_back({"a link to a device", kind,
                            [](const Scene& scene, const std::string& name) {
                                fs::remove(name);
                                MakeDeviceLink(scene, name);
                            },
                            0, true, false, false, false, "",
                            u8"警告: ユーザーファイル % は デバイス なので、読み込まず、終了時にも書き込みません.", true});
            rows.push_back({"a folder", kind,
                            [](const Scene&, const std::string& name) {
                                fs::remove(name);
                                fs::create_directory(name);
                            },
                            0, true, false, false, false, "",
                            u8"警告: ユーザーファイル % は フォルダ なので、読み込まず、終了時にも書き込みません."});
        }
        // A link someone else put in a shared play folder (mode 1777): never followed, by root
        // either; its target stays as it was.
        rows.push_back({"another user's link in a sticky folder", kind,
                        [](const Scene& scene, const std::string& name) {
                            fs::permissions(scene.Play(), fs::perms::all | fs::perms::sticky_bit);
                            fs::remove(name);
                            WriteBytes(scene.Keep("notes.txt"), "the player's own notes");
                            PlantLink(scene.Keep("notes.txt"), name, kStranger);
                        },
                        0, true, false, false, true, "",
                        u8"警告: ユーザーファイル & は使いません: % はほかのユーザーのリンクなので、たどりません."});
        // The player's own link leads through one that someone else put in a sticky folder.
        rows.push_back({"a link through another user's link", kind,
                        [](const Scene& scene, const std::string& name) {
                            fs::create_directory(scene.root.Host("shared"));
                            fs::permissions(scene.root.Host("shared"), fs::perms::all | fs::perms::sticky_bit);
                            fs::remove(name);
                            WriteBytes(scene.Keep("notes.txt"), "the player's own notes");
                            PlantLink(scene.Keep("notes.txt"), scene.root.Host("shared/hop"), kStranger);
                            PlantLink(scene.root.Host("shared/hop"), name, kOtherUser);
                        },
                        kOtherUser, true, false, false, true, "",
                        u8"警告: ユーザーファイル & は使いません: % はほかのユーザーのリンクなので、たどりません."});
        // The player's own link leads through a folder that another user's link stands for.
        for (const auto& [where, position, player] :
             {std::tuple{"in the first folder", Position::First, kOtherUser}, std::tuple{"in a middle folder", Position::Middle, uid_t{0}},
              std::tuple{"in the last folder", Position::Last, kOtherUser}, std::tuple{"after a link at a file's place", Position::AfterFileLink, uid_t{0}}}) {
            const Position at = position;
            rows.push_back({KeptText(std::string("a link through another user's link ") + where), kind,
                            [at](const Scene& scene, const std::string& name) { MakeLinkThroughSharedFolder(scene, name, at); },
                            player, true, false, false, true, "",
                            u8"警告: ユーザーファイル & は使いません: % はほかのユーザーのリンクなので、たどりません."});
        }
        // Root's file in a shared play folder, which the player may not replace.
        rows.push_back({"another user's file in a sticky folder", kind,
                        [kind](const Scene& scene, const std::string& name) {
                            fs::permissions(scene.Play(), fs::perms::all | fs::perms::sticky_bit);
                            ASSERT_EQ(::chown(scene.Play().c_str(), 0, 0), 0);
                            WriteBytes(name, EarlierBytes(kind));
                            ASSERT_EQ(::chown(name.c_str(), 0, 0), 0);
                            fs::permissions(name, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                                       fs::perms::others_exec));
                        },
                        kOtherUser, true, false, false, true, "",
                        u8"警告: ユーザーファイル & は使いません: % はほかのユーザーのファイルなので置き換えられません."});
        // Root's file in the player's own sticky folder: the folder's owner may replace any file
        // there, and nothing is said.
        rows.push_back({"another user's file in the player's own sticky folder", kind, RootsFileInOwnStickyFolder(kind),
                        kOtherUser, true, true, true, false});
    }
    // The settings' own: another user's link to nowhere, with no other user file beside it.
    rows.push_back({"another user's dangling link in a sticky folder, alone", Kind::Settings,
                    [](const Scene& scene, const std::string& name) {
                        fs::permissions(scene.Play(), fs::perms::all | fs::perms::sticky_bit);
                        for (const char* other : {"Foo.SGV", "Foo.IPL"})
                            fs::remove(scene.Play(other));
                        fs::remove(name);
                        PlantLink(scene.Keep("nothing.txt"), name, kStranger);
                    },
                    0, true, false, false, true, "",
                    u8"警告: ユーザーファイル % は使いません: % はほかのユーザーのリンクなので、たどりません. 新しいファイルは"});
    // A damaged file's first aside name is the player's link through another user's link.
    rows.push_back({"damaged, with .damaged a link through another user's link", Kind::Variables,
                    [](const Scene& scene, const std::string& name) {
                        WriteBytes(name, kDamaged);
                        MakeLinkThroughSharedFolder(scene, name + ".damaged", Position::Last);
                    },
                    0, true, false, true, false, ".damaged.1",
                    u8"エラー: ユーザーファイル % が壊れているため @ に移しました."});
    // The variables' own rows: named whatever the game keeps; every aside name taken.
    rows.push_back({"a FIFO in a game that keeps no variables", Kind::Variables,
                    [](const Scene&, const std::string& name) {
                        fs::remove(name);
                        MakeFifo(name);
                    },
                    0, false, false, false, false, "",
                    u8"警告: ユーザーファイル % は FIFO なので、読み込まず、終了時にも書き込みません.", true});
    rows.push_back({"damaged, with every aside name taken", Kind::Variables,
                    [](const Scene&, const std::string& name) {
                        WriteBytes(name, kDamaged);
                        WriteBytes(name + ".damaged", "older");
                        for (int number = 1; number < 1000; ++number)
                            WriteBytes(name + ".damaged." + std::to_string(number), "older");
                    },
                    0, true, false, false, false, "", u8"エラー: ユーザーファイル % が壊れています. 終了時に書き込みません."});

    // Slots: saved into, and loaded.
    const auto slotRow = [](const char* state, Kind kind, std::function<void(const Scene&, const std::string&)> make,
                            uid_t player, bool done, const char* reason, bool notOpened = false) {
        Row row{state, kind, std::move(make), player};
        row.slotDone = done;
        row.slotReason = reason;
        row.notOpened = notOpened;
        return row;
    };
    for (const Kind kind : {Kind::SlotSave, Kind::SlotLoad}) {
        const bool save = kind == Kind::SlotSave;
        rows.push_back(slotRow("missing", kind, none, 0, save, save ? nullptr : "No such file or directory"));
        rows.push_back(slotRow("a regular file", kind, earlier(kind), 0, true, ""));
        rows.push_back(slotRow("a link to a regular file", kind,
                               [kind](const Scene& scene, const std::string& name) {
                                   fs::remove(name);
                                   LinkToKept(scene, name, EarlierBytes(kind));
                               },
                               0, true, ""));
        rows.push_back(slotRow("marked read-only", kind,
                               [](const Scene&, const std::string& name) { fs::permissions(name, fs::perms::owner_read); }, 0,
                               !save, save ? "このファイルは読み取り専用です。" : ""));
        rows.push_back(slotRow("unreadable to its owner", kind,
                               [](const Scene&, const std::string& name) { fs::permissions(name, fs::perms::owner_write); },
                               kOtherUser, false, "このファイルを読めません。"));
        rows.push_back(slotRow("damaged", kind, [](const Scene&, const std::string& name) { WriteBytes(name, kDamaged); },
                               0, save, save ? "" : nullptr));
        rows.push_back(slotRow("a FIFO", kind,
                               [](const Scene&, const std::string& name) {
                                   fs::remove(name);
                                   MakeFifo(name);
                               },
                               0, false, "このファイルは通常のファイルではありません。", true));
        rows.push_back(slotRow("another user's link in a sticky folder", kind,
                               [](const Scene& scene, const std::string& name) {
                                   fs::permissions(scene.Play(), fs::perms::all | fs::perms::sticky_bit);
                                   fs::remove(name);
                                   WriteBytes(scene.Keep("notes.txt"), "the player's own notes");
                                   PlantLink(scene.Keep("notes.txt"), name, kStranger);
                               },
                               0, false, "このファイルはほかのユーザーのリンクです。"));
        for (const auto& [where, position, player] :
             {std::tuple{"in the first folder", Position::First, uid_t{0}}, std::tuple{"in a middle folder", Position::Middle, kOtherUser},
              std::tuple{"in the last folder", Position::Last, uid_t{0}}, std::tuple{"after a link at a file's place", Position::AfterFileLink, kOtherUser}}) {
            const Position at = position;
            rows.push_back(slotRow(KeptText(std::string("a link through another user's link ") + where),
                                   kind,
                                   [at](const Scene& scene, const std::string& name) {
                                       MakeLinkThroughSharedFolder(scene, name, at);
                                   },
                                   player, false, "このファイルはほかのユーザーのリンクです。"));
        }
        rows.push_back(slotRow("another user's file in a sticky folder", kind,
                               [kind](const Scene& scene, const std::string& name) {
                                   fs::permissions(scene.Play(), fs::perms::all | fs::perms::sticky_bit);
                                   ASSERT_EQ(::chown(scene.Play().c_str(), 0, 0), 0);
                                   WriteBytes(name, EarlierBytes(kind));
                                   ASSERT_EQ(::chown(name.c_str(), 0, 0), 0);
                                   fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write |
                                                             fs::perms::group_read | fs::perms::group_write |
                                                             fs::perms::others_read | fs::perms::others_write);
                               },
                               kOtherUser, !save, save ? "このファイルはほかのユーザーのファイルです。" : ""));
        rows.push_back(slotRow("another user's file in the player's own sticky folder", kind, RootsFileInOwnStickyFolder(kind),
                               kOtherUser, true, ""));
    }
    return rows;
}

class UserFileStatesTest : public testing::TestWithParam<Row> {};

// Rows are named by their test's name.
void PrintTo(const Row& row, std::ostream* out) { *out << EndingOf(row.kind) << ": " << row.state; }

TEST_P(UserFileStatesTest, APlayDoesWhatTheFilesStateSays)
{
    const Row& row = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the table makes files of other users";
    const std::string ending = EndingOf(row.kind);
    Scene scene;
    MakeGame(scene, row.keepsVariables);
    // The earlier play's files, the one looked at in its state.
    for (const Kind kind : {Kind::Settings, Kind::Variables, Kind::ReadLines})
        WriteBytes(scene.Play(std::string("Foo.") + EndingOf(kind)), EarlierBytes(kind));
    const std::string name = scene.Play("Foo." + ending);
    if (IsSlot(row.kind))
        WriteBytes(name, EarlierBytes(row.kind));
    if (row.player != 0) {
        ChownTree(scene.Play(), row.player);
        ChownTree(scene.Keep(), row.player);
        ChownTree(scene.root.Host("data"), row.player);
    }
    row.make(scene, name);
    if (HasFatalFailure())
        return;
    const std::string before = Snapshot(name);
    // Earlier damaged ones beside it, never written over.
    std::vector<std::pair<std::string, std::string>> olderAside;
    for (const auto& entry : fs::directory_iterator(scene.Play()))
        if (entry.path().filename().string().starts_with("Foo." + ending + ".damaged"))
            olderAside.emplace_back(entry.path().string(), ReadBytes(entry.path().string()));
    const std::string earlierTarget = IsRegular(FinalTarget(name)) ? ReadBytes(FinalTarget(name)) : "";
    // Outside the play folder: what a link there may lead to.
    const auto outside = [&scene] {
        return TreeSnapshot(scene.root.Host("victim")) + TreeSnapshot(scene.root.Host("shared"));
    };
    const std::string outsideBefore = outside();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    if (row.notOpened) {
        ASSERT_GE(::inotify_add_watch(watch, FinalTarget(name).c_str(), IN_OPEN), 0);
    }

    const PlayResult result = Play(scene, row.player, row.kind);

    EXPECT_EQ(result.status, 0) << result.terminal;
    EXPECT_EQ(outside(), outsideBefore) << "nothing outside the play folder made or changed";
    if (row.notOpened) {
        char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 0) << "what the name leads to was opened";
    }
    ::close(watch);
    const std::string aside = row.aside[0] ? name + row.aside : std::string();
    if (row.line[0]) {
        const std::string line = ExpandMarks(Utf8(row.line), name, aside, scene);
        const std::size_t at = result.terminal.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << result.terminal;
        EXPECT_EQ(result.terminal.find(line, at + 1), std::string::npos) << "said once:\n" << result.terminal;
    } else {
        EXPECT_EQ(result.terminal.find(name), std::string::npos) << result.terminal;
    }
    if (IsSlot(row.kind)) {
        EXPECT_EQ(result.slotDone, row.slotDone) << result.slotReason;
        if (row.slotReason) {
            EXPECT_EQ(result.slotReason, row.slotReason);
        }
        if (!(row.kind == Kind::SlotSave && row.slotDone)) {
            EXPECT_EQ(Snapshot(name), before) << "kept as it was";
        } else if (before.starts_with("link")) {
            EXPECT_TRUE(fs::is_symlink(name)) << "a link stays a link";
        }
        return;
    }

    // Where the player's files went: the play folder, or the next folder.
    const std::string used = row.passedOver ? scene.Data("Foo.") : scene.Play("Foo.");
    const std::string file = row.passedOver ? scene.Data("Foo." + ending) : FinalTarget(name);
    if (row.passedOver || !row.written) {
        EXPECT_EQ(Snapshot(name), before) << "kept as it was";
    }
    if (row.passedOver) {
        if (IsRegular(FinalTarget(name))) {
            EXPECT_EQ(ReadBytes(FinalTarget(name)), earlierTarget) << "what its link leads to is untouched";
        }
        EXPECT_TRUE(fs::exists(scene.Data("Foo.INI")));
    }
    if (before.starts_with("link") && !row.passedOver) {
        EXPECT_TRUE(fs::is_symlink(name)) << "a link stays a link";
    }
    if (row.aside[0]) {
        EXPECT_EQ(ReadBytes(aside), kDamaged);
    }
    for (const auto& [older, bytes] : olderAside)
        EXPECT_EQ(ReadBytes(older), bytes) << older;
    // Written: this play's content; its earlier content taken up or not.
    const int plays = row.read ? 2 : 1;
    switch (row.kind) {
    case Kind::Settings:
        if (row.written || row.passedOver) {
            EXPECT_EQ(IniValue(file, "Game.n"), plays);
        }
        break;
    case Kind::Variables:
        if (row.keepsVariables) {
            EXPECT_EQ(IniValue(used + "INI", "Game.ply"), plays) << "the plays the variables held, and this one";
        }
        if (row.written || row.passedOver) {
            EXPECT_EQ(PlaysInVariables(file), plays);
        }
        break;
    case Kind::ReadLines:
        if (row.written || row.passedOver) {
            EXPECT_EQ(ScriptsInReadLines(file), row.read ? (std::vector<std::string>{"foo\\start.qsn", "old.qsn"})
                                                         : std::vector<std::string>{"foo\\start.qsn"});
        }
        break;
    default: break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, UserFileStatesTest, testing::ValuesIn(Rows()), NameOfRow);

// Another user swaps a link in and out at the settings' free name in root's shared play folder
// while the player starts and ends again and again: nothing is ever made or written where the
// link leads (a folder only root may enter), and every play ends well.
TEST(UserFilesRace, ALinkSwappedInAndOutAtStartNeverLeadsAFileOutside)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the swapper is another user";
    Scene scene;
    MakeGame(scene, true);
    fs::permissions(scene.Play(), fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(scene.root.Host("victim"));
    fs::permissions(scene.root.Host("victim"), fs::perms::owner_all);
    const std::string name = scene.Play("Foo.INI");
    const std::string target = scene.root.Host("victim/new");
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        ::alarm(30);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kStranger) != 0 || ::setuid(kStranger) != 0)
            ::_exit(90);
        for (;;) {
            (void)::symlink(target.c_str(), name.c_str());
            (void)::unlink(name.c_str());
        }
    }
    ASSERT_GT(swapper, 0);
    // <chrono> holds text the engine's code page has no form for: the monotonic clock itself.
    const auto seconds = [] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    };
    // Three seconds of plays, and two at least however long a loaded machine makes one (the
    // swapper's own alarm ends it after 30).
    const double start = seconds();
    int plays = 0;
    while ((seconds() < start + 3 || plays < 2) && seconds() < start + 25) {
        const PlayResult result = Play(scene, 0, Kind::Settings);
        EXPECT_EQ(result.status, 0) << result.terminal;
        // The next play finds no user file again, wherever this one kept them.
        for (const std::string& folder : {scene.Play(), scene.Data()})
            for (const char* file : {"Foo.INI", "Foo.SGV", "Foo.IPL"})
                if (fs::is_regular_file(fs::symlink_status(folder + file)))
                    fs::remove(folder + file);
        ++plays;
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_GT(plays, 1);
    EXPECT_FALSE(fs::exists(target)) << "made through the link";
    EXPECT_TRUE(fs::is_empty(scene.root.Host("victim")));
}

// The player's own link to nowhere on the way to the next folder ($XDG_DATA_HOME leads to a mount
// point's folder while nothing is mounted there): no folder is made through it and nothing
// appears under the mount point; the play folder's line names the folder after it.
TEST(UserFilesFolders, NoFolderIsMadeThroughThePlayersLinkToNowhere)
{
    Scene scene;
    MakeGame(scene, true);
    for (const Kind kind : {Kind::Settings, Kind::Variables, Kind::ReadLines})
        WriteBytes(scene.Play(std::string("Foo.") + EndingOf(kind)), EarlierBytes(kind));
    fs::permissions(scene.Play("Foo.INI"), fs::perms::owner_read);  // the play folder is passed over
    fs::remove_all(scene.root.Host("data"));
    fs::create_directory(scene.root.Host("usb"));
    fs::create_symlink(scene.root.Host("usb/qls"), scene.root.Host("data"));

    const PlayResult result = Play(scene, 0, Kind::Settings);

    EXPECT_EQ(result.status, 0) << result.terminal;
    EXPECT_TRUE(fs::is_empty(scene.root.Host("usb"))) << "made under the mount point";
    EXPECT_FALSE(fs::exists(scene.root.Host("usb/qls")));
    EXPECT_EQ(IniValue(scene.root.Host("config/QLS/Foo.INI"), "Game.n"), 1);
    const std::string line = ExpandMarks(Utf8(u8"警告: ユーザーファイル & は使いません: % に書き込めません. 新しいファイルは "),
                                         scene.Play("Foo.INI"), "", scene) +
                             scene.root.Host("config/QLS/Foo.INI");
    EXPECT_NE(result.terminal.find(line), std::string::npos) << line << "\n" << result.terminal;
}

} // namespace
