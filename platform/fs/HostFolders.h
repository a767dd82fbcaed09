#pragma once
// Host folders by engine path: the folders the engine needs (given in engine form, HostPath.h:
// "Z:\..." for "/", ending in "\"), and listing and making folders. The known-folder getters
// return false when the folder is unknown.
#include <string>
#include <string_view>
#include <vector>

// The process's working folder.
bool GetHostWorkingFolder(std::string& engineFolder);
// The temporary folder ($TMPDIR when absolute, else /tmp).
bool GetHostTempFolder(std::string& engineFolder);
// The application-data folder ($XDG_DATA_HOME when absolute, else $HOME/.local/share).
bool GetHostDataHomeFolder(std::string& engineFolder);
// The per-user settings folder ($XDG_CONFIG_HOME when absolute, else $HOME/.config).
bool GetHostConfigHomeFolder(std::string& engineFolder);

struct HostFolderEntry {
    std::string name;  // its one code page 932 spelling (HostNameToCp932Spelling)
    // Engine text that names this very entry (HostNameToEngineText), never a twin of another
    // letter case or shared code that the spelling above would also find.
    std::string exactName;
    std::string hostPath;  // its host path, as the host spells it
    // A folder itself; a link to a folder is not one, so that walks never follow links (a
    // link could lead back up the tree).
    bool folder = false;
};

// The entries of a folder, without "." and "..", in the order the host gives them. False when
// the folder cannot be listed (missing or gone, its mode refuses it, reading it failed):
// listError then holds the system's errno and badHostPath names the folder on the host, without
// a trailing "/" (empty for an engine path that no host name spells). False too when an entry's
// name has no code page 932 spelling (a character the code page lacks or spells as another, as
// "¥" or "é", or bytes that are not UTF-8): listError is then 0 and badHostPath names that entry
// on the host. Either way entries holds what was listed before.
bool ListHostFolder(std::string_view engineFolder, std::vector<HostFolderEntry>& entries,
                    std::string& badHostPath, int& listError);

// Makes the folder and every missing folder above it; true when it is a folder afterwards
// (also when it existed). The case-insensitive lookup sees the new folders at once. The path is
// walked as HostChase.h walks it: a link that another user put in a shared folder is never
// followed on the way, and nothing is made where it leads.
bool MakeHostFolder(std::string_view engineFolder);
