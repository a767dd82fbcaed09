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
//   spelling. Every other component is looked up in its folder whatever its letter case (ASCII
//   letters) and whichever character of a shared code it has ("〜" U+301C or "～" U+FF5E for
//   0x8160), the exact spelling first, through a cache of folder listings. A miss rescans the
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

// The spelling of the name in the folder (host paths, as EngineToHostPath matches a component):
// the exact one when present, else one of another letter case or shared code; false when none
// is known, and for a folder a host path named (its spelling is the host's).
bool FindHostNameSpelling(const std::string& folderHostPath, const std::string& name, std::string& actual);

// Cache upkeep for the engine's own writes (HostFile calls these; others rarely need to).
void NoteHostPathCreated(const std::string& hostPath);
void NoteHostPathRemoved(const std::string& hostPath);
// Forgets every cached folder listing.
void ClearHostPathCache();
