#include "tools/alphapair/PairNames.h"

#include "foundation/paths/FilePaths.h"
#include "platform/text/Cp932LeadByte.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// Start offsets of the characters of text.
std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += Cp932CharLength(text, at))
        starts.push_back(at);
    return starts;
}

std::string WithoutQuotes(const std::string& name)
{
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

bool EndsInSuffix(const std::string& stem, const std::string& suffix)
{
    // The suffix may be the whole stem: "b.bmp" pairs with "w.bmp" and gives ".QGA".
    if (suffix.empty() || stem.size() < suffix.size())
        return false;
    // The suffix must start on a character of its own, not on a double-byte character's
    // second byte: trail bytes run through the ASCII letters ("ｂ" is 82 82, "瓢" is 95 62).
    const std::size_t from = stem.size() - suffix.size();
    bool onBoundary = false;
    for (std::size_t start : CharacterStarts(stem))
        if (start == from)
            onBoundary = true;
    if (!onBoundary)
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(stem[from + i])) != std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

} // namespace

std::string GetDirPart(const std::string& path)
{
    return path.substr(0, AfterLastSeparator(path));
}

std::string GetNameWithDot(const std::string& path)
{
    const std::string name = GetPureFileName(path);
    std::size_t end = name.size();
    for (std::size_t at : CharacterStarts(name))
        if (name[at] == '.')
            end = at + 1;
    return name.substr(0, end);
}

bool MakePairNames(const std::string& source, const CPairSettings& settings, std::string& blackName,
                   std::string& whiteName, std::string& outputName)
{
    const std::string name = WithoutQuotes(source);
    const std::string folder = GetDirPart(name);
    std::string stem = GetNameWithDot(name);
    if (stem.empty() || stem.back() != '.')
        return false; // no extension: no pair can be named
    stem.pop_back();
    const std::string extension = name.substr(folder.size() + stem.size() + 1);
    const std::string* suffix = nullptr;
    if (EndsInSuffix(stem, settings.blackSuffix))
        suffix = &settings.blackSuffix;
    else if (EndsInSuffix(stem, settings.whiteSuffix))
        suffix = &settings.whiteSuffix;
    if (!suffix)
        return false;
    stem.resize(stem.size() - suffix->size());
    // The picture named is read as named ("xB.bmp", never an "xb.bmp" beside it); its partner
    // takes the suffix of the settings, found in any letter case.
    blackName = suffix == &settings.blackSuffix ? name : folder + stem + settings.blackSuffix + "." + extension;
    whiteName = suffix == &settings.whiteSuffix ? name : folder + stem + settings.whiteSuffix + "." + extension;
    outputName = (settings.outputFolder.empty() ? folder : settings.outputFolder) + stem + ".QGA";
    return true;
}

std::string MakeNameMessage(const std::string& source, const CPairSettings& settings)
{
    return "変換元ファイル " + WithoutQuotes(source) +
           " の名前が不正です.\n変換元ファイルは、ファイル名の末尾（.bmpの直前）に\n " + settings.blackSuffix + " か " +
           settings.whiteSuffix + " が付いている必要があります.";
}
