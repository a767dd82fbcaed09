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

// The per-user files a prefix names (the save slots go with the settings file's folder).
constexpr const char* kUserFileEndings[] = {"INI", "SGV", "IPL"};

// A name that stands for a player's file: a symbolic link to nowhere is only a file not made yet.
bool IsUserFileThere(const std::string& name)
{
    return HostNameExists(name) && !IsHostLinkToNowhere(name);
}

// Why a candidate prefix is not taken for the per-user files; empty when it is. blocking names
// the ending of a link to nowhere whose target cannot be made: it is named with the folder.
std::string WhyPrefixIsUnusable(const std::string& prefix, bool& made, std::string& blocking)
{
    // A settings file marked read-only (no owner write bit, whoever runs the game).
    if (IsHostFileReadOnly(prefix + "INI"))
        return ShownFilePath(prefix + "INI") + " に書き込めません";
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
    // The new file is renamed over the old one: in a sticky folder another user's file refuses
    // it, though a new file can be made there.
    for (const char* ending : kUserFileEndings) {
        if (GetHostNodeKind(prefix + ending) == HostNodeKind::File && !CanReplaceHostFile(prefix + ending))
            return ShownFilePath(prefix + ending) + " はほかのユーザーのファイルなので置き換えられません";
    }
    // Opened for appending, which makes it: a folder of that name, a FIFO or a link loop fails.
    made = !HostNameExists(prefix + "INI");
    std::FILE* file = OpenHostStream(prefix + "INI", "ab");
    if (!file) {
        const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
        return ShownFilePath(prefix + "INI") + (denied ? " に書き込めません" : " を読めません");
    }
    std::fclose(file);
    return {};
}

bool IsReadableFile(const std::string& name)
{
    return HostFileExists(name) && HostFile::OpenRead(name) != nullptr;
}

// Whether the file reads to its end; what it holds is not looked at.
bool ReadsWhole(const std::string& name)
{
    std::unique_ptr<HostFile> file = HostFile::OpenRead(name);
    std::uint64_t size = 0;
    if (!file || !file->Size(size) || size > (std::uint64_t(1) << 30))
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    return file->ReadExact(bytes.data(), bytes.size());
}

// A user file of the chosen folder that is there but cannot be read (no permission, a link
// loop): the one written at exit replaces it.
void ReportUnreadableUserFile(const std::string& name)
{
    const std::string shown = ShownFilePath(name);
    ReportErrorAlsoOnTerminal("ユーザーファイル " + shown + " を読めません. 終了時に新しいファイルを " + shown +
                              " に書き込みます.");
}

// A file the player marked read-only is read and kept as it is: a write to it would fail.
void ReportReadOnlyUserFile(const std::string& name)
{
    ReportWarningAlsoOnTerminal("ユーザーファイル " + ShownFilePath(name) + " は読み取り専用なので、読み込むだけで書き込みません.");
}

// True for a user file that is, or leads to, something other than a regular file (a folder, a
// FIFO, a socket, a device): it is never opened, replaced or removed, and said so once.
bool IsKeptAsNoFile(const std::string& name)
{
    const char* what = nullptr;
    switch (GetHostNodeKind(name)) {
    case HostNodeKind::Missing:
    case HostNodeKind::File:
        return false;
    case HostNodeKind::Folder: what = "フォルダ"; break;
    case HostNodeKind::Fifo: what = "FIFO"; break;
    case HostNodeKind::Socket: what = "ソケット"; break;
    case HostNodeKind::Device: what = "デバイス"; break;
    }
    ReportWarningAlsoOnTerminal("ユーザーファイル " + ShownFilePath(name) + " は " + what +
                                " なので、読み込まず、終了時にも書き込みません.");
    return true;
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
        ReportErrorAlsoOnTerminal("ユーザーファイル " + left + " は使いません: " + passed.why + "." +
                                  (chosen.empty() ? " ユーザーファイルを書き込める場所がありません."
                                                  : " 新しいファイルは " + replacing + " に書き込みます."));
    }
}

// The chosen folder's read lines and settings as they are found at start. The read lines are
// written anew at exit unless marked read-only or no regular file (the system-generated file is
// looked at when it is loaded, only when the game keeps variables). Settings that cannot be read
// are never replaced: the player's keys would be lost with them.
void ReportChosenUserFiles(const std::string& chosen, QEnvPath& env)
{
    const std::string ipl = chosen + "IPL";
    if (IsUserFileThere(ipl) && IsKeptAsNoFile(ipl)) {
        env.m_IplKept = true;
    } else if (IsUserFileThere(ipl) && !IsReadableFile(ipl)) {
        ReportUnreadableUserFile(ipl);
    } else if (IsHostFileReadOnly(ipl)) {
        env.m_IplReadOnly = true;
        ReportReadOnlyUserFile(ipl);
    }
    if (HostNameExists(chosen + "INI") && !IsReadableFile(chosen + "INI")) {
        env.m_IniKept = true;
        ReportErrorAlsoOnTerminal("ユーザーファイル " + ShownFilePath(chosen + "INI") +
                                  " を読めません. 終了時にも書き込みません.");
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
    m_IplReadOnly = false;
    m_IplKept = false;
    m_IniKept = false;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!folders[i].empty())
            TriedUserFolders.push_back(i == 0 ? folders[i] : folders[i] + "QLS\\");
        const std::string folder = i == 0 ? folders[i] : MakeQlsFolder(folders[i]);
        if (folder.empty())
            continue;
        const std::string prefix = folder + BaseName;
        bool made = false;
        std::string blocking;
        std::string why = WhyPrefixIsUnusable(prefix, made, blocking);
        if (why.empty()) {
            m_IniMadeHere = made;
            ReportUserFilesLeft(passedOver, prefix);
            ReportChosenUserFiles(prefix, *this);
            return prefix;
        }
        passedOver.push_back({prefix, std::move(why), std::move(blocking)});
    }
    ReportUserFilesLeft(passedOver, {});
    return {};
}

void QEnvPath::MakeUserFileNames()
{
    if (UserPrefix.empty())
        return;
    IniPath = UserPrefix + "INI";
    SgvPath = UserPrefix + "SGV";
    IplPath = m_IplKept ? std::string() : UserPrefix + "IPL";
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
    m_SgvReadOnly = false;
    m_SgvDamaged = false;
    // A link to nowhere is a file not made yet: the one written at exit makes its target.
    if (SgvPath.empty() || !IsUserFileThere(MakeFullPath(SgvPath)))
        return;
    if (IsKeptAsNoFile(MakeFullPath(SgvPath))) {
        SgvPath.clear();
        return;
    }
    ReportDebugLine(">> " + ShownFilePath(SgvPath) + " （システム生成ファイル）を読み込んでいます.");
    // Only what was read and found damaged is set aside; a file that cannot be read at all
    // says so, and the one written at exit replaces it.
    if (!ReadsWhole(MakeFullPath(SgvPath))) {
        ReportUnreadableUserFile(MakeFullPath(SgvPath));
        return;
    }
    QSerialize serializer;
    serializer.SetTrace(trace);
    if (!serializer.Load(SgvPath, 0) || !scope.LoadGameScope(serializer)) {
        m_SgvDamaged = true;
    } else if (IsHostFileReadOnly(MakeFullPath(SgvPath))) {
        m_SgvReadOnly = true;
        ReportReadOnlyUserFile(MakeFullPath(SgvPath));
    }
}

void QEnvPath::SetAsideDamagedSystemFile()
{
    if (!m_SgvDamaged || SgvPath.empty())
        return;
    m_SgvDamaged = false;
    // The file exists but does not load: keep it beside the one written at exit, which
    // would otherwise replace the player's game-scope variables without a word. Earlier damaged
    // ones are kept too: the first free name of ".damaged", ".damaged.1", ".damaged.2"...
    std::string damaged = SgvPath + ".damaged";
    for (int number = 1; number < 1000 && HostNameExists(MakeFullPath(damaged)); ++number)
        damaged = SgvPath + ".damaged." + std::to_string(number);
    std::string report = "システム生成ファイル " + ShownFilePath(SgvPath);
    if (!HostNameExists(MakeFullPath(damaged)) && RenameHostFile(MakeFullPath(SgvPath), MakeFullPath(damaged))) {
        report += " が壊れているため " + ShownFilePath(damaged) + " に移しました.";
    } else {
        // It cannot be moved: leave it as it is and write none at exit.
        report += " が壊れています. 終了時に書き込みません.";
        SgvPath.clear();
    }
    g_ErrorLog.Write(report);
    ReportErrorAlsoOnTerminal(report);
}

bool QEnvPath::SaveSystemFile(bool trace, QScope& scope)
{
    // Never written over before it is set aside, however the game came to its end.
    SetAsideDamagedSystemFile();
    if (SgvPath.empty() || m_SgvReadOnly)
        return true;
    ReportDebugLine(">> " + ShownFilePath(SgvPath) + " （システム生成ファイル）に書き込んでいます.");
    QSerialize serializer;
    serializer.SetTrace(trace);
    serializer.Clear();
    scope.SaveGameScope(serializer);
    return serializer.Save(SgvPath, false);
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
