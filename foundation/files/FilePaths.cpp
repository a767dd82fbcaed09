// Path functions of the file layer (code page 932 aware) and the base folder.
#include "foundation/files/FilePaths.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>

#include "platform/fs/HostFile.h"
#include "platform/runtime/HostFolders.h"

namespace {

// Guards g_BaseFolder. Every public entry point takes this lock, and the functions ending in
// Locked expect the caller to hold it already.
std::mutex g_BaseLock;
std::string g_BaseFolder;  // ends in "\" or "/" once set

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Positions of the last separator and the one before it, from start on; npos when absent.
// A lead byte and the byte after it are one character (a lead byte at the very end is one).
void FindLastSeparators(const std::string& s, std::size_t start, std::size_t& last, std::size_t& previous)
{
    // Example: for "a\b\c", last is 3 and previous is 1. For "abc", both stay npos.
    last = previous = std::string::npos;
    for (std::size_t i = start; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // In code page 932 a trail byte can equal '\' (0x5C). Skipping the byte after a lead byte
        // keeps such a trail byte from counting as a separator.
        if (IsDbcsLeadByte(c)) {
            ++i;
            continue;
        }
        if (IsSeparator(s[i])) {
            previous = last;
            last = i;
        }
    }
}

bool EndsWithSeparator(const std::string& s)
{
    std::size_t last, previous;
    FindLastSeparators(s, 0, last, previous);
    return last != std::string::npos && last + 1 == s.size();
}

void SetBaseFolderLocked(const std::string& folder)
{
    if (folder.empty())
        return;
    std::string s = folder;
    // A quoted folder that holds a '.' is taken for a file path, and its last component is
    // dropped. Example: "\"C:\g\run.exe\"" becomes "C:\g\", which already ends in a separator.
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
    // A trailing '\' lets MakeFullPath append a relative name directly.
    if (!s.empty() && !EndsWithSeparator(s))
        s += '\\';
    g_BaseFolder = s;
}

void InitBaseFolderLocked()
{
    std::string cwd;
    // If the host call fails, the base stays empty, and GetCurrentDirectoryPath tries again on its
    // next call.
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
    // For a UNC path, the scan starts after "\\server\", so stripping can never climb above the
    // server name.
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        if (path.size() == 2)
            return 1;
        // Skip the server name: up to and including the next separator.
        start = 2;
        while (start < path.size()) {
            unsigned char c = static_cast<unsigned char>(path[start]);
            if (IsDbcsLeadByte(c)) {
                // A lead byte moves start by 2, which can pass the end. The std::min below brings
                // it back to the size.
                start += 2;
                continue;
            }
            ++start;
            if (IsSeparator(static_cast<char>(c)))
                break;
        }
        start = std::min(start, path.size());
    }
    std::size_t last, previous;
    FindLastSeparators(path, start, last, previous);
    bool endsWithSeparator = last != std::string::npos && last + 1 == path.size();
    // Example: "C:\a\b" and "C:\a\b\" both become "C:\a\". "C:\" has no previous separator and
    // returns 1 unchanged.
    if (!endsWithSeparator) {
        if (last != std::string::npos)
            path.erase(last + 1);
        else
            path += '\\';  // a bare name is taken for a folder
        return 0;
    }
    if (previous == std::string::npos)
        return 1;  // a root: C:\ or \\srv\share\ .
    path.erase(previous + 1);
    return 0;
}

std::string MakeFullPath(const std::string& name)
{
    std::string result;
    // A name is taken as absolute if it starts with "\\" or holds a ':' anywhere. Otherwise it is
    // joined to the base folder.
    if ((name.size() >= 2 && name[0] == '\\' && name[1] == '\\') || name.find(':') != std::string::npos) {
        result = name;
    } else {
        result = GetCurrentDirectoryPath();
        std::size_t pos = 0;
        for (;;) {
            auto at = [&](std::size_t i) { return pos + i < name.size() ? name[pos + i] : '\0'; };
            // Only leading "..\", ".\" and separators are consumed; a ".." later in the name is
            // kept as it is. Example: base "C:\g\data\" and "..\save\a.dat" give
            // "C:\g\save\a.dat".
            if (at(0) == '.' && at(1) == '.' && IsSeparator(at(2))) {
                StripLastPathComponent(result);  // never above the root
                pos += 3;
            } else if (at(0) == '.' && IsSeparator(at(1))) {
                pos += 2;
            } else if (IsSeparator(at(0))) {
                pos += 1;
            } else {
                break;
            }
        }
        result.append(name, pos, std::string::npos);
    }
    // Every '/' outside a double-byte character becomes '\', so the result has one separator
    // style.
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (IsDbcsLeadByte(static_cast<unsigned char>(result[i])))
            ++i;
        else if (result[i] == '/')
            result[i] = '\\';
    }
    return result;
}

std::string GetPureFileName(const std::string& path)
{
    std::size_t last, previous;
    FindLastSeparators(path, 0, last, previous);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string GetFileSuffix(const std::string& path)
{
    std::string pure = GetPureFileName(path);
    // The last dot wins: "a.tar.gz" gives "gz". A name with no dot, or one ending in a dot, gives
    // an empty suffix.
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < pure.size(); ++i) {
        if (IsDbcsLeadByte(static_cast<unsigned char>(pure[i])))
            ++i;
        else if (pure[i] == '.')
            dot = i;
    }
    return dot == std::string::npos ? std::string() : pure.substr(dot + 1);
}

void ToLowerDbcs(std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Only ASCII A to Z are lowered. Trail bytes are skipped so they are never altered.
        if (IsDbcsLeadByte(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c - 'A' + 'a');
    }
}

int MakeTemporaryFileName(std::string& out)
{
    std::string name;
    // On failure this returns 2 and leaves out unchanged.
    if (!CreateHostTempFile(name))
        return 2;
    out = name;
    return 0;
}
