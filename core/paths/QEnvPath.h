#pragma once
// Where the runtime finds its files: the game folder beside the executable (named after the
// executable without its last suffix), the project, menu and save/load-page files, the help
// file, and the per-user files (settings, system-generated file, read-line flags, save slots).
// Paths are engine paths (code page 932, "\" separators).
#include <string>
#include <vector>

#include "core/menu/QQmnFile.h"

class QScope;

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
    // IniPath, SgvPath, IplPath from UserPrefix; nothing when it is empty. IplPath stays empty
    // for read lines kept as no regular file (m_IplKept).
    void MakeUserFileNames();
    // An absolute prefix (folder + BaseName): the working folder when BaseName + "INI" can be
    // made or appended to there and the user files can be written there (a new file can be made
    // in the folder each is written to, and those there can be replaced by this user), else
    // $XDG_DATA_HOME/QLS, else $XDG_CONFIG_HOME/QLS; empty when none works. The player's files
    // in a folder passed over are named on stderr in one line with the reason (a link to nowhere
    // too when its target's folder is the reason), and so are the chosen folder's read lines when
    // they cannot be read, are marked read-only (m_IplReadOnly) or are no regular file
    // (m_IplKept), and its settings when they cannot be read (m_IniKept).
    std::string FindUserFolder();

    // Declarations of Game.qls ("@CDW", "@CDG", "@CDF") into scope (the arguments of every
    // command line are evaluated, so their errors are reported), then the game scope from the
    // system-generated file. Without world or game declarations SgvPath is emptied. A
    // system-generated file that reads but does not load is noted (m_SgvDamaged) and set aside
    // once the game has started (SetAsideDamagedSystemFile); one that cannot be read (no
    // permission, a link loop) is left for the file written at exit to replace, and one that is
    // no regular file (a folder, FIFO, socket or device, or a link to one) is kept as it is,
    // never opened, and SgvPath emptied. Each is reported to stderr and the debug window. One
    // that loads but is marked read-only is said so and kept as it is (m_SgvReadOnly); a
    // symbolic link to nowhere is a file not made yet, said nothing of.
    void LoadSystemFile(bool trace, QScope& scope);
    // A damaged system-generated file found by LoadSystemFile is renamed to the first free name
    // of SgvPath + ".damaged", ".damaged.1", ".damaged.2"... (reported to stderr, the debug
    // window and the engine log); when it cannot be, it is left as it is and SgvPath emptied.
    // Nothing otherwise, and nothing the second time.
    void SetAsideDamagedSystemFile();
    // False when the file was to be written and was not (errno tells why). A read-only one is
    // not written; a damaged one is set aside first.
    bool SaveSystemFile(bool trace, QScope& scope);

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
    // FindUserFolder made the settings file (empty) in the chosen folder.
    bool m_IniMadeHere = false;
    // The system-generated file and the read lines were found marked read-only (no owner write
    // bit): they are read, and not written at exit.
    bool m_SgvReadOnly = false;
    bool m_IplReadOnly = false;
    // The read lines are no regular file (kept as they are: neither read nor written); the
    // settings file cannot be read (kept as it is: not written at exit).
    bool m_IplKept = false;
    bool m_IniKept = false;
    // The system-generated file read but did not load: set aside once the game has started.
    bool m_SgvDamaged = false;
};
