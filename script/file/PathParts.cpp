/*
 * Splits code page 932 paths into folder, stem and lower-case extension. Each starts from
 * AfterLastSeparator, so only the file-name part is searched for '.'.
 */
#include "script/file/PathParts.h"

#include "foundation/files/FilePaths.h"
#include "platform/text/Cp932LeadByte.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Index of the last '.' of the file-name part, kNone when it has none.
std::size_t LastDot(std::string_view name)
{
    std::size_t dot = kNone;
    for (std::size_t i = 0; i < name.size(); i += Cp932CharLength(name, i)) {
        if (name[i] == '.')
            dot = i;
    }
    return dot;
}

}  // namespace

std::string GetPathFolder(std::string_view path)
{
    return std::string(path.substr(0, AfterLastSeparator(path)));
}

std::string RemoveExtension(std::string_view path)
{
    const std::string_view name = path.substr(AfterLastSeparator(path));
    const std::size_t dot = LastDot(name);
    // Only the file name comes back: "dir\Foo.exe" gives "Foo." and the folder is dropped.
    return std::string(dot == kNone ? name : name.substr(0, dot + 1));
}

std::string GetLowerExtension(std::string_view path)
{
    const std::string_view name = path.substr(AfterLastSeparator(path));
    const std::size_t dot = LastDot(name);
    if (dot == kNone)
        return {};
    std::string extension(name.substr(dot + 1));
    // Stepping over whole characters keeps a trail byte between 'A' and 'Z' from being lowered as
    // if it were a letter.
    for (std::size_t i = 0; i < extension.size(); i += Cp932CharLength(extension, i)) {
        if (extension[i] >= 'A' && extension[i] <= 'Z')
            extension[i] = static_cast<char>(extension[i] - 'A' + 'a');
    }
    return extension;
}
