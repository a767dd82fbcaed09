#pragma once
// The file-system edge: engine paths (code page 932 bytes, "\" separators, a drive-like
// root such as "C:\") and host paths (UTF-8, "/") meet here and nowhere else.
#include <string>
#include <string_view>

// Maps an engine path to the host path of the same file.
// - "\" and "/" both separate components; a drive-like root ("C:\", "Z:\") maps to "/",
//   a network name "\\srv\share\x" maps to "/srv/share/x"; a relative path stays relative
//   (to the process's working folder).
// - Each component is converted from CP932 to UTF-8 and looked up case-insensitively
//   (ASCII letters) in its folder, through a cache of folder listings. A miss rescans the
//   folder only when its modification time changed since it was listed (one stat), so
//   names that live only in a pack archive cost no listing. A component that does not
//   exist keeps its own spelling, so the result also names a file to create.
// - "." and ".." components are resolved textually and never climb above the root.
// Returns false (and leaves hostPath empty) when a component has no UTF-8 form.
bool EngineToHostPath(std::string_view enginePath, std::string& hostPath);

// Maps a host path (UTF-8) into the engine: "/" becomes "\", names become CP932 and an
// absolute path goes behind the root "Z:\" ("/home/a" -> "Z:\home\a"). A relative path
// stays relative. Returns false when a name has no CP932 form.
bool HostToEnginePath(std::string_view hostPath, std::string& enginePath);

// The spelling of the name in the folder (host paths, as EngineToHostPath matches a component):
// the exact one when present, else one of another letter case; false when none is known.
bool FindHostNameSpelling(const std::string& folderHostPath, const std::string& name, std::string& actual);

// Cache upkeep for the engine's own writes (HostFile calls these; others rarely need to).
void NoteHostPathCreated(const std::string& hostPath);
void NoteHostPathRemoved(const std::string& hostPath);
// Forgets every cached folder listing.
void ClearHostPathCache();
