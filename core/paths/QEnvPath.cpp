#include "core/paths/QEnvPath.h"

#include "foundation/debug/DebugReport.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/SystemCore.h"
#include "platform/fs/HostFile.h"
#include "platform/fs/HostFolders.h"
#include "platform/fs/HostPath.h"
#include "platform/runtime/ModulePath.h"
#include "platform/shell/DesktopOpen.h"
#include "platform/text/Cp932Text.h"
#include "script/compiler/QCommandTable.h"
#include "script/file/QScriptFile.h"
#include "script/scope/QScope.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

// The folder's "QLS" sub-folder (made when missing), engine form ending in "\"; empty on failure.
std::string MakeQlsFolder(const std::string& folder)
{
    if (folder.empty())
        return {};
    const std::string qls = folder + "QLS\\";
    return MakeHostFolder(qls) ? qls : std::string();
}

// The per-user files a prefix names, in the order of UserFileKind (the save slots go with the
// settings file's folder).
constexpr const char* kUserFileEndings[] = {"INI", "SGV", "IPL"};
constexpr UserFileKind kUserFileKinds[] = {UserFileKind::Settings, UserFileKind::Variables, UserFileKind::ReadLines};

// The player's files under a prefix are named after its program: each is found as spelt or in
// another letter case ("GAME.SGV" beside "Game.x86_64" is that game's), never as the other
// character of a shared code, which would be another game's file ("x〜" is not "x～").
void NoteUserFileNames(const std::string& prefix)
{
    for (const char* ending : {"INI", "IPL", "S"})  // "S": the variables, the slots, what is set aside
        NoteHostMadeNames(prefix + ending);
}

// The file a name finds as it is spelt on disk ("g.SGV" for "G.SGV"); the name itself when
// nothing is there.
std::string AsSpeltOnDisk(const std::string& name)
{
    std::string host, spelt;
    if (!EngineToHostPath(name, host) || !HostToEnginePath(host, spelt))
        return name;
    return spelt;
}

// A name that stands for a player's file: a symbolic link to nowhere is only a file not made yet.
// Another user's link, wherever it leads, is not followed to see: it is there.
bool IsUserFileThere(const std::string& name)
{
    return HostNameExists(name) && (IsHostForeignLink(name) || !IsHostLinkToNowhere(name));
}

// Why a candidate prefix is not taken for the per-user files; empty when it is. blocking names
// the ending of a link to nowhere whose target cannot be made: it is named with the folder.
std::string WhyPrefixIsUnusable(const std::string& prefix, const UserFileStates& states, std::string& blocking)
{
    // A file whose state passes the folder over: a read-only settings file, another user's file
    // or link, a settings file that is no regular file.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (GetUserFileRule(kUserFileKinds[i], states[i]).passesFolder)
            return PassedOverReason(prefix + kUserFileEndings[i], states[i]);
    }
    // Every file is written through a temporary made beside it: a folder that takes no new file
    // (mode 555 to its user, a read-only file system) would fail every write at exit, even
    // where the settings file itself can be written.
    for (const char* ending : kUserFileEndings) {
        std::string folder;
        if (!CanMakeHostFileBeside(prefix + ending, folder)) {
            if (IsHostLinkToNowhere(prefix + ending))
                blocking = ending;
            return "フォルダ " + ShownFilePath(folder) + " にファイルを作れません";
        }
    }
    // A settings file there must open for appending (through one walk): a link loop, or a file
    // this user can neither read nor write, fails. A missing one is not made now (the folder takes
    // new files, and the write at exit makes it): a play killed before its end would otherwise
    // leave it empty for good.
    if (!CanAppendToHostFile(prefix + "INI")) {
        if (errno == ENOENT)
            return {};
        const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
        if (denied && IsHostForeignLink(prefix + "INI"))
            return PassedOverReason(prefix + "INI", UserFileState::ForeignLink);
        return ShownFilePath(prefix + "INI") + (denied ? " に書き込めません" : " を読めません");
    }
    return {};
}

struct PassedOverPrefix {
    std::string prefix;
    std::string why;       // the one reason all its files go elsewhere
    std::string blocking;  // the ending of a link to nowhere the reason is about, named too
};

// A player's settings, variables or read lines that are left behind would otherwise be
// replaced by fresh ones without a word: one line for each folder passed over, on stderr and
// in the debug window.
void ReportUserFilesLeft(const std::vector<PassedOverPrefix>& passedOver, const std::string& chosen)
{
    for (const PassedOverPrefix& passed : passedOver) {
        std::string left, replacing;
        for (const char* ending : kUserFileEndings) {
            if (!IsUserFileThere(passed.prefix + ending) && passed.blocking != ending)
                continue;
            left.append(left.empty() ? "" : "、").append(ShownFilePath(passed.prefix + ending));
            if (!chosen.empty())
                replacing.append(replacing.empty() ? "" : "、").append(ShownFilePath(chosen + ending));
        }
        if (left.empty())
            continue;
        ReportWarningAlsoOnTerminal("ユーザーファイル " + left + " は使いません: " + passed.why + "." +
                                    (chosen.empty() ? " ユーザーファイルを書き込める場所がありません."
                                                    : " 新しいファイルは " + replacing + " に書き込みます."));
    }
}

} // namespace

std::string QEnvPath::Resolve()
{
    std::string modulePath;
    GetModulePath(modulePath);
    return ResolveFrom(modulePath);
}

std::string QEnvPath::GameFolderOf(const std::string& modulePath)
{
    // "Foo.x86_64" and "Foo.exe" give "Foo."; a name without a suffix keeps all its letters.
    std::string name = RemoveExtension(GetPureFileName(modulePath));
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return GetPathFolder(modulePath) + name;
}

std::string QEnvPath::ResolveFrom(const std::string& modulePath)
{
    ExeFolder = GetPathFolder(modulePath);
    if (!ExeFolder.empty())
        SetCurrentDirectoryPath(ExeFolder);

    GameFolder = GetPureFileName(GameFolderOf(modulePath));
    BaseName = GameFolder + '.';

    UserPrefix = FindUserFolder();
    GameQlsPath = GameFolder + "/Game.QLS";

    QmnPath = GameFolder + "/Game.QMN";
    if (!QSystemCore::FileExists(QmnPath))
        QmnPath.clear();
    Menu.Load(QmnPath);

    QsvPath = GameFolder + "/Game.QSV";
    if (!QSystemCore::FileExists(QsvPath))
        QsvPath.clear();

    HelpPath.clear();
    HelpKind = kHelpNone;
    static const char* const kEndings[] = {"HTML", "HTM", "TXT"};
    for (int i = 0; i < 3; ++i) {
        const std::string candidate = ExeFolder + BaseName + kEndings[i];
        // Named after the program, as its user files are: "G〜.HTML" is never "G～.HTML".
        NoteHostMadeNames(candidate);
        if (HostFileExists(candidate)) {
            HelpPath = candidate;
            HelpKind = kHelpHtml + i;
            break;
        }
    }
    return ExeFolder;
}

std::string QEnvPath::FindUserFolder()
{
    std::string working = m_WorkingFolder;
    if (working.empty())
        GetHostWorkingFolder(working);
    std::vector<std::string> folders{working};
    if (m_CandidatesSet) {
        folders.insert(folders.end(), m_UserFolderCandidates.begin(), m_UserFolderCandidates.end());
    } else {
        std::string dataHome;
        if (GetHostDataHomeFolder(dataHome))
            folders.push_back(dataHome);
        std::string configHome;
        if (GetHostConfigHomeFolder(configHome))
            folders.push_back(configHome);
    }
    std::vector<PassedOverPrefix> passedOver;
    TriedUserFolders.clear();
    m_UserFileStates = {};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!folders[i].empty())
            TriedUserFolders.push_back(i == 0 ? folders[i] : folders[i] + "QLS\\");
        const std::string folder = i == 0 ? folders[i] : MakeQlsFolder(folders[i]);
        if (folder.empty())
            continue;
        const std::string prefix = folder + BaseName;
        NoteUserFileNames(prefix);
        UserFileStates states{};
        for (std::size_t k = 0; k < states.size(); ++k)
            states[k] = FindUserFileState(prefix + kUserFileEndings[k]);
        std::string blocking;
        std::string why = WhyPrefixIsUnusable(prefix, states, blocking);
        if (why.empty()) {
            m_UserFileStates = states;
            ReportUserFilesLeft(passedOver, prefix);
            for (std::size_t k = 0; k < states.size(); ++k) {
                if (::GetUserFileRule(kUserFileKinds[k], states[k]).saidAtStart)
                    ReportWarningAlsoOnTerminal(UserFileStateText(prefix + kUserFileEndings[k], states[k]));
            }
            return prefix;
        }
        passedOver.push_back({prefix, std::move(why), std::move(blocking)});
    }
    ReportUserFilesLeft(passedOver, {});
    return {};
}

void QEnvPath::LookAtUserFiles()
{
    for (const UserFileKind kind : kUserFileKinds) {
        const std::string& path = UserFilePath(kind);
        m_UserFileStates[Index(kind)] = path.empty() ? UserFileState::Missing : FindUserFileState(MakeFullPath(path));
    }
}

const std::string& QEnvPath::UserFilePath(UserFileKind kind) const
{
    static const std::string kNone;
    switch (kind) {
    case UserFileKind::Settings: return IniPath;
    case UserFileKind::Variables: return SgvPath;
    case UserFileKind::ReadLines: return IplPath;
    case UserFileKind::Slot: break;
    }
    return kNone;
}

bool QEnvPath::IsWrittenAtExit(UserFileKind kind) const
{
    return !UserFilePath(kind).empty() && GetUserFileRule(kind).written;
}

void QEnvPath::MakeUserFileNames()
{
    if (UserPrefix.empty())
        return;
    IniPath = UserPrefix + "INI";
    SgvPath = UserPrefix + "SGV";
    IplPath = UserPrefix + "IPL";
}

void QEnvPath::LoadSystemFile(bool trace, QScope& scope)
{
    ReportDebugLine(">> " + ShownFilePath(GameQlsPath) + " の変数宣言を読み込んでいます.");
    QScriptFile file;
    if (!file.Load(GameQlsPath, -1))
        return;  // the project settings named it missing at start: one line says it
    constexpr std::int32_t kDeclareWorld = CommandNumber('C', 'D', 'W');
    constexpr std::int32_t kDeclareGame = CommandNumber('C', 'D', 'G');
    constexpr std::int32_t kDeclareLocal = CommandNumber('C', 'D', 'F');
    bool sawWorldOrGame = false;
    std::int32_t id = 0;
    std::int32_t line = 0;
    bool passed = false;
    while (file.NextLine(id, line, passed)) {
        if (id <= 0)
            continue;
        // Every command line is evaluated, so its argument errors are reported.
        file.EvaluateArguments(line, scope);
        if (id != kDeclareWorld && id != kDeclareGame && id != kDeclareLocal)
            continue;
        sawWorldOrGame |= id != kDeclareLocal;
        const std::vector<QValue>& arguments = file.Argument;
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
            const std::int64_t count = std::max<std::int64_t>(QScope::ElementIndex(*it), 1);
            if (id == kDeclareWorld)
                scope.DefineWorld(it->text, count);
            else if (id == kDeclareGame)
                scope.DefineGame(it->text, count);
            else
                scope.DefineLocal(it->text, count);
        }
    }
    if (!sawWorldOrGame) {
        SgvPath.clear();
        return;
    }
    if (SgvPath.empty() || !GetUserFileRule(UserFileKind::Variables).read)
        return;
    ReportDebugLine(">> " + ShownFilePath(SgvPath) + " （システム生成ファイル）を読み込んでいます.");
    QSerialize serializer;
    serializer.SetTrace(trace);
    NoteUserFileRead(UserFileKind::Variables, serializer.Load(SgvPath, 0) && scope.LoadGameScope(serializer));
}

void QEnvPath::NoteUserFileRead(UserFileKind kind, bool parsed)
{
    UserFileState& state = m_UserFileStates[Index(kind)];
    if (!parsed)
        state = UserFileState::Damaged;
    else if (GetUserFileRule(kind).saidWhenRead)
        ReportWarningAlsoOnTerminal(UserFileStateText(MakeFullPath(UserFilePath(kind)), state));
}

void QEnvPath::SetAsideDamagedUserFiles()
{
    for (const UserFileKind kind : {UserFileKind::Variables, UserFileKind::ReadLines}) {
        UserFileState& state = m_UserFileStates[Index(kind)];
        std::string& path = kind == UserFileKind::Variables ? SgvPath : IplPath;
        if (!GetUserFileRule(kind).setAside || path.empty())
            continue;
        // The file exists but does not parse: keep it beside the one written at exit, which would
        // otherwise replace the player's data without a word. Earlier damaged ones are kept too:
        // the first free name of ".damaged", ".damaged.1", ".damaged.2"... Both are named as the
        // file is spelt on disk (a "g.SGV" found for "G.SGV" goes to "g.SGV.damaged"), and
        // the names set aside are made from it: found as spelt or in another letter case only.
        const std::string name = AsSpeltOnDisk(MakeFullPath(path));
        NoteHostMadeNames(name);
        std::string aside = name + ".damaged";
        bool kept = SetHostFileAside(name, aside);
        for (int number = 1; !kept && errno == EEXIST && number < 1000; ++number) {
            aside = name + ".damaged." + std::to_string(number);
            kept = SetHostFileAside(name, aside);
        }
        std::string report = "ユーザーファイル " + ShownFilePath(name);
        if (kept) {
            report += " が壊れているため " + ShownFilePath(aside) + " に移しました.";
            state = UserFileState::Missing;
        } else {
            // It cannot be kept aside: leave it as it is and write none at exit.
            report += " が壊れています. 終了時に書き込みません.";
            path.clear();
        }
        g_ErrorLog.Write(report);
        ReportErrorAlsoOnTerminal(report);
    }
}

bool QEnvPath::SaveSystemFile(bool trace, QScope& scope)
{
    // Never written over before it is set aside, however the game came to its end.
    SetAsideDamagedUserFiles();
    if (!IsWrittenAtExit(UserFileKind::Variables))
        return true;
    ReportDebugLine(">> " + ShownFilePath(SgvPath) + " （システム生成ファイル）に書き込んでいます.");
    QSerialize serializer;
    serializer.SetTrace(trace);
    serializer.Clear();
    scope.SaveGameScope(serializer);
    if (!serializer.Save(SgvPath, false))
        return false;
    m_UserFileStates[Index(UserFileKind::Variables)] = UserFileState::Regular;  // the player's file now
    return true;
}

void QEnvPath::OpenHelp()
{
    if (HelpPath.empty())
        return;
    std::string host;
    if (EngineToHostPath(HelpPath, host))
        OpenWithDesktop(host);
}

void QEnvPath::OpenHomePage()
{
    if (HomePage.empty())
        return;
    std::string address;
    if (!Cp932ToUtf8(HomePage, address) || !IsWebAddress(address)) {
        ReportErrorF("ホームページのアドレス %s は http か https ではありません.", HomePage.c_str());
        return;
    }
    OpenWithDesktop(address);
}
