// Path functions of the file layer (code page 932 aware) and the base folder.
#include "foundation/paths/FilePaths.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostFolders.h"
#include "platform/text/Cp932LeadByte.h"

namespace {

// Guards g_BaseFolder; the ...Locked helpers expect the caller to hold it.
std::mutex g_BaseLock;
std::string g_BaseFolder;  // ends in "\" or "/" once set

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Index of the last "." of a file name, npos when it has none.
std::size_t LastDot(std::string_view name)
{
    std::size_t dot = std::string_view::npos;
    // Stepping by whole characters, the last dot wins: "a.b.c" gives 3.
    for (std::size_t i = 0; i < name.size(); i += Cp932CharLength(name, i))
        if (name[i] == '.')
            dot = i;
    return dot;
}

void SetBaseFolderLocked(const std::string& folder)
{
    if (folder.empty())
        return;
    std::string s = folder;
    // A quoted "C:\Game\Run.exe" yields C:\Game\. A quoted "C:\Game" has no dot, so it falls
    // through and gets its separator appended.
    if (s[0] == '"') {
        s.erase(0, 1);
        if (!s.empty() && s.back() == '"')
            s.pop_back();  // the closing quote goes with the opening one
        if (s.find('.') != std::string::npos) {
            StripLastPathComponent(s);
            g_BaseFolder = s;
            return;
        }
    }
    // A lone double quote leaves s empty, so the base becomes empty and the next
    // GetCurrentDirectoryPath reads the working folder again.
    if (!s.empty())
        AddTrailingSeparator(s);
    g_BaseFolder = s;
}

void InitBaseFolderLocked()
{
    std::string cwd;
    // When the working folder can't be read, the base keeps its old value.
    if (GetHostWorkingFolder(cwd))
        SetBaseFolderLocked(cwd);
}

} // namespace

void InitCurrentDirectoryPath()
{
    std::lock_guard lock(g_BaseLock);
    InitBaseFolderLocked();
}

void SetCurrentDirectoryPath(const std::string& folder)
{
    std::lock_guard lock(g_BaseLock);
    SetBaseFolderLocked(folder);
}

std::string GetCurrentDirectoryPath()
{
    std::lock_guard lock(g_BaseLock);
    if (g_BaseFolder.empty())
        InitBaseFolderLocked();
    return g_BaseFolder;
}

int StripLastPathComponent(std::string& path)
{
    if (path.empty())
        return 1;
    std::size_t start = 0;
    // In a network name the server part is skipped, so "\\srv\share\dir\" is cut back to
    // "\\srv\share\", and that in turn counts as a root.
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        if (path.size() == 2)
            return 1;
        // Skip the server name: up to and including the next separator.
        start = 2;
        while (start < path.size()) {
            unsigned char c = static_cast<unsigned char>(path[start]);
            if (IsCp932LeadByte(c)) {
                // A lead byte takes its trail byte with it, which may run past the end; the min
                // below clamps that.
                start += 2;
                continue;
            }
            ++start;
            if (IsSeparator(static_cast<char>(c)))
                break;
        }
        start = std::min(start, path.size());
    }
    const std::string_view rest = std::string_view(path).substr(start);
    const std::size_t afterLast = AfterLastSeparator(rest);
    if (afterLast == 0) {
        path += '\\';  // a bare name is taken for a folder
        return 0;
    }
    // "C:\Game\a.txt" loses "a.txt" and keeps its separator.
    if (afterLast < rest.size()) {
        path.erase(start + afterLast);
        return 0;
    }
    // It ends in a separator: the component before it goes.
    const std::size_t afterPrevious = AfterLastSeparator(rest.substr(0, afterLast - 1));
    if (afterPrevious == 0)
        return 1;  // a root: C:\ or \\srv\share\ .
    path.erase(start + afterPrevious);
    return 0;
}

std::string MakeFullPath(const std::string& name)
{
    std::string result;
    if ((name.size() >= 2 && name[0] == '\\' && name[1] == '\\') || name.find(':') != std::string::npos) {
        result = name;
    } else {
        result = GetCurrentDirectoryPath();
        std::size_t pos = 0;
        for (;;) {
            auto at = [&](std::size_t i) { return pos + i < name.size() ? name[pos + i] : '\0'; };
            // With base "C:\Game\Data\", "..\Save\a.sav" strips the base to "C:\Game\" and then
            // appends "Save\a.sav". Past the end at() gives '\0', so a bare ".." is appended as
            // text.
            if (at(0) == '.' && at(1) == '.' && IsSeparator(at(2))) {
                StripLastPathComponent(result);  // never above the root
                pos += 3;
            } else if (at(0) == '.' && IsSeparator(at(1))) {
                pos += 2;
            } else if (IsSeparator(at(0))) {
                // Every separator, "./" and "../" in the leading run is consumed, one per turn of
                // the loop.
                pos += 1;
            } else {
                break;
            }
        }
        result.append(name, pos, std::string::npos);
    }
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Trail bytes are stepped over and never rewritten.
        if (IsCp932LeadByte(static_cast<unsigned char>(result[i])))
            ++i;
        else if (result[i] == '/')
            result[i] = '\\';
    }
    return result;
}

void AddTrailingSeparator(std::string& path)
{
    // An empty path becomes "\".
    if (path.empty() || AfterLastSeparator(path) != path.size())
        path += '\\';
}

std::size_t AfterLastSeparator(std::string_view path)
{
    // "a\b/c" gives 4.
    std::size_t after = 0;
    for (std::size_t i = 0; i < path.size(); i += Cp932CharLength(path, i))
        if (IsSeparator(path[i]))
            after = i + 1;
    return after;
}

std::string GetPureFileName(const std::string& path)
{
    return path.substr(AfterLastSeparator(path));
}

std::string GetPathFolder(std::string_view path)
{
    return std::string(path.substr(0, AfterLastSeparator(path)));
}

std::string GetFileSuffix(std::string_view path)
{
    const std::string_view name = path.substr(AfterLastSeparator(path));
    const std::size_t dot = LastDot(name);
    // Only the name part is searched: "dir.x\name" has no suffix, and "arc.tar.gz" gives "gz".
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string GetLowerExtension(std::string_view path)
{
    std::string extension = GetFileSuffix(path);
    ToLowerDbcs(extension);
    return extension;
}

std::string RemoveExtension(std::string_view path)
{
    const std::string_view name = path.substr(AfterLastSeparator(path));
    const std::size_t dot = LastDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot + 1));
}

void ToLowerDbcs(std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte skips its trail byte, which may lie in the "A"-"Z" range and must not
        // change.
        if (IsCp932LeadByte(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c - 'A' + 'a');
    }
}

int MakeTemporaryFileName(std::string& out)
{
    std::string name;
    // On failure, out is left as it was.
    if (!CreateHostTempFile(name))
        return 2;
    out = name;
    return 0;
}
