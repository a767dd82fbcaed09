#pragma once
// Where the runtime finds its files: the game folder beside the executable (named after the
// executable without its last suffix), the project, menu and save/load-page files, the help
// file, and the per-user files (settings, system-generated file, read-line flags, save slots).
// Paths are engine paths (code page 932, "\" separators).
#include <array>
#include <string>
#include <vector>

#include "core/menu/QQmnFile.h"
#include "core/paths/UserFileRules.h"

class QScope;

// The states of the settings, the system-generated file and the read lines, in the order of
// UserFileKind.
using UserFileStates = std::array<UserFileState, 3>;

class QEnvPath {
public:
    // Help file kinds; 0 (".HLP") is never found here: the host has no viewer for it.
    enum { kHelpNone = -1, kHelpHlp = 0, kHelpHtml = 1, kHelpHtm = 2, kHelpTxt = 3 };

    // Fills the paths from the module path and loads the menu definition; returns ExeFolder.
    std::string Resolve();
    // The same from a given module path (engine form); Resolve passes the process's.
    std::string ResolveFrom(const std::string& modulePath);
    // The game folder a program plays: the one beside it bearing its name without the suffix
    // ("Foo.x86_64" and "Foo" play "Foo"), engine form.
    static std::string GameFolderOf(const std::string& modulePath);
    // IniPath, SgvPath, IplPath from UserPrefix; nothing when it is empty.
    void MakeUserFileNames();
    // An absolute prefix (folder + BaseName): the working folder when its user files' states let
    // the player's files be kept there (UserFileRules.h: none passes the folder over), a new file
    // can be made in the folder each is written to, and BaseName + "INI" can be made or appended
    // to there; else $XDG_DATA_HOME/QLS, else $XDG_CONFIG_HOME/QLS; empty when none works. The
    // player's files in a folder passed over are named on stderr in one line with the reason (a
    // link to nowhere too when its target's folder is the reason); the chosen folder's files keep
    // the states found here, and those said at start are said.
    std::string FindUserFolder();
    // The states of the files at IniPath, SgvPath and IplPath, looked at again (FindUserFolder
    // found them for its folder; for files named otherwise).
    void LookAtUserFiles();

    // Declarations of Game.qls ("@CDW", "@CDG", "@CDF") into scope (the arguments of every
    // command line are evaluated, so their errors are reported), then the game scope from the
    // system-generated file when its state lets it be read. Without world or game declarations
    // SgvPath is emptied. One that does not load is Damaged (set aside once the game has
    // started); one read that is marked read-only is said so.
    void LoadSystemFile(bool trace, QScope& scope);
    // A file read (the system-generated file, the read lines): parsed, or Damaged; a read-only
    // one that parsed is said so.
    void NoteUserFileRead(UserFileKind kind, bool parsed);
    // Each Damaged file (variables, read lines) is kept aside under the first free name of its
    // name + ".damaged", ".damaged.1"... ".damaged.999" (moved, or copied when it is a link; no
    // file is ever replaced), reported to stderr, the debug window and the engine log, and a new
    // one is written at exit. When none can be made, it is left as it is and not written.
    // Nothing otherwise, and nothing the second time.
    void SetAsideDamagedUserFiles();
    // False when the file was to be written and was not (errno tells why). Damaged files are set
    // aside first.
    bool SaveSystemFile(bool trace, QScope& scope);

    UserFileState GetUserFileState(UserFileKind kind) const { return m_UserFileStates[Index(kind)]; }
    const UserFileRule& GetUserFileRule(UserFileKind kind) const { return ::GetUserFileRule(kind, GetUserFileState(kind)); }
    // Whether the file is to be written at exit: it has a name and its state's rule says so.
    bool IsWrittenAtExit(UserFileKind kind) const;
    const std::string& UserFilePath(UserFileKind kind) const;

    // Opens the help file, or the home page (http and https only), with the desktop's viewer.
    void OpenHelp();
    void OpenHomePage();

    std::string BaseName;      // B + "."
    std::string GameFolder;    // B, relative to ExeFolder
    std::string UserPrefix;    // absolute folder + B + "."; empty: no per-user files
    std::vector<std::string> TriedUserFolders;   // the folders FindUserFolder tried, in order
    std::string HelpPath;      // empty: none
    int HelpKind = kHelpNone;
    std::string IniPath;
    std::string SgvPath;
    std::string IplPath;
    std::string GameQlsPath;
    std::string StartScript;
    std::string QsvPath;
    std::string HomePage;
    std::string QmnPath;
    std::vector<std::string> ImageFonts;
    std::vector<std::string> VoiceGroups;
    QQmnFile Menu;
    std::string ExeFolder;     // ends in a separator

    // Per-user folder candidates after the working folder (engine forms ending in "\");
    // tests replace them.
    std::vector<std::string> m_UserFolderCandidates;
    bool m_CandidatesSet = false;
    // Working folder (engine form ending in "\"); empty: the process's.
    std::string m_WorkingFolder;
    UserFileStates m_UserFileStates{};

private:
    static std::size_t Index(UserFileKind kind) { return static_cast<std::size_t>(kind); }
};
