#pragma once
// Path functions of the file layer. Strings are code page 932 byte strings: a lead byte
// (IsCp932LeadByte) and the byte after it are one character and never a separator.
#include <cstddef>
#include <string>
#include <string_view>

// Sets the base folder from the process's working folder.
void InitCurrentDirectoryPath();
// Sets the base folder. Empty changes nothing. A leading double quote is stripped: a quoted
// program path (holding a ".") yields its folder; otherwise a "\" is appended when missing.
void SetCurrentDirectoryPath(const std::string& folder);
// A copy of the base folder (set from the working folder first when still empty).
std::string GetCurrentDirectoryPath();
// The absolute name: "\\..." and names holding ":" are kept; others are resolved against the
// base folder ("..\" climbs, never above the root; ".\" and one leading "\" are dropped).
// Every "/" becomes "\".
std::string MakeFullPath(const std::string& name);
// Removes the last path component in place; 0 done, 1 nothing left to remove (empty, root).
int StripLastPathComponent(std::string& path);
// Appends "\" unless the path already ends in "\" or "/" (a trail byte is no separator).
void AddTrailingSeparator(std::string& path);
// Index just after the last "\" or "/" of path; 0 when it has none.
std::size_t AfterLastSeparator(std::string_view path);
// The text after the last "\" or "/"; the whole path when it has none.
std::string GetPureFileName(const std::string& path);
// The path up to and including its last "\" or "/"; empty when it has none.
std::string GetPathFolder(std::string_view path);
// The text after the last "." of GetPureFileName(path); empty without a ".".
std::string GetFileSuffix(std::string_view path);
// GetFileSuffix in lower case (ToLowerDbcs): "Start.QSN" gives "qsn".
std::string GetLowerExtension(std::string_view path);
// GetPureFileName(path) with everything after its last "." removed; the "." stays ("Foo.exe"
// gives "Foo."). A name without "." comes back whole.
std::string RemoveExtension(std::string_view path);
// "A"-"Z" to "a"-"z" in place; double-byte characters and other bytes unchanged.
void ToLowerDbcs(std::string& text);
// Creates an empty temporary file named "QLS..." in the temporary folder; 0 with its engine
// path in out, 2 on failure.
int MakeTemporaryFileName(std::string& out);
