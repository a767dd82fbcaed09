#pragma once
// The file-system edge: engine paths (code page 932 bytes, "\" separators, a drive-like
// root such as "C:\") and host paths (UTF-8, "/") meet here and nowhere else.
#include <string>
#include <string_view>
#include <vector>

// Maps an engine path to the host path of the same file.
// - "\" and "/" both separate components; a drive-like root ("C:\", "Z:\") maps to "/",
//   a network name "\\srv\share\x" maps to "/srv/share/x"; a relative path stays relative
//   (to the process's working folder).
// - Each component is converted to its host name (HostNameText.h: code page 932 to UTF-8, kept
//   host bytes as they were). The folders a host path named (HostToEnginePath) keep that very
//   spelling. Every other component is looked up in its folder through a cache of folder
//   listings: the exact spelling, else one of another letter case (ASCII letters), else, for a
//   name a game writes, one with the other character of a shared code ("〜" U+301C or "～"
//   U+FF5E for 0x8160); a name made from a host name (NoteHostMadeNames) never takes one of
//   those, which is another file. Of several alike the first in byte order. A miss rescans the
//   folder only when its modification time changed since it was listed (one stat), so
//   names that live only in a pack archive cost no listing. A component that does not
//   exist keeps its own spelling, so the result also names a file to create.
// - The engine's "." and ".." components are resolved textually and never climb above the root;
//   a ".." the host wrote is a kept name and stays in the host path, for the walk to resolve.
// Returns false (and leaves hostPath empty) when a component has no host form.
bool EngineToHostPath(std::string_view enginePath, std::string& hostPath);

// Maps a host path into the engine: "/" becomes "\", each name its engine text (HostNameText.h:
// what code page 932 cannot carry there and back is kept as host bytes) and an absolute path goes
// behind the root "Z:\" ("/home/a" -> "Z:\home\a"). A relative path stays relative. The folders
// of an absolute path are noted as the host's own. False only for a path holding a NUL byte.
bool HostToEnginePath(std::string_view hostPath, std::string& enginePath);

// The names of a host path between its "/", without empty names and "." (the same folder); a
// ".." stays, for the walk to resolve as the system does.
std::vector<std::string_view> HostPathNames(std::string_view hostPath);

// How a name whose exact spelling is missing is found in its folder.
enum class HostNameMatch {
    GameName,    // a name a game writes: another letter case, else another character of a shared code
    LetterCase,  // a name made from a host name: another letter case only
};

// The spelling of the name in the folder (host paths, as EngineToHostPath matches a component):
// the exact one when present, else one the match allows; false when none is known, and for a
// folder a host path named (its spelling is the host's).
bool FindHostNameSpelling(const std::string& folderHostPath, const std::string& name, HostNameMatch match,
                          std::string& actual);

// Names the programs make from a host name (the player's own files from its program's name, a
// tool's output and the partner of its input from the names it was given): every name in the
// prefix's folder that begins with the prefix's last part ("Z:\p\Foo." covers "Foo.INI" and
// "Foo.S01"; a whole name covers itself) is found as spelt or in another letter case only.
void NoteHostMadeNames(std::string_view enginePrefix);

// For the walk (HostChase.h): how the last name of a host path that EngineToHostPath gave is
// found again (LetterCase for one that covers a name made from a host name).
HostNameMatch HostNameMatchOf(std::string_view hostPath);

// Cache upkeep for the engine's own writes (HostFile calls these; others rarely need to).
void NoteHostPathCreated(const std::string& hostPath);
void NoteHostPathRemoved(const std::string& hostPath);
// Forgets every cached folder listing.
void ClearHostPathCache();
