#pragma once
// The names of one picture pair: "doorb.bmp" (drawn on black) and "doorw.bmp" (drawn on
// white) give the output "door.QGA". Engine paths (code page 932): a double-byte character's
// second byte is never taken for a separator, a dot or a suffix letter.
#include <string>

struct CPairSettings {
    std::string blackSuffix = "b";
    std::string whiteSuffix = "w";
    std::string outputFolder; // empty: the folder of the source picture
};

// The path up to and including its last "\" or "/"; "" when it has none.
std::string GetDirPart(const std::string& path);
// The file-name part up to and including its last "."; the whole file-name part without one.
std::string GetNameWithDot(const std::string& path);

// Fills the three names from either picture of the pair (enclosing double quotes dropped): that
// picture's name as given, its partner's with the other suffix as the settings spell it.
// False when the name before its extension ends in neither suffix (compared without regard to
// case), or has no extension; the caller shows the name message. A name that is the suffix alone
// ("b.bmp") has an empty base: its output is ".QGA" in the folder.
bool MakePairNames(const std::string& source, const CPairSettings& settings, std::string& blackName,
                   std::string& whiteName, std::string& outputName);

// "変換元ファイル %s の名前が不正です. ..." with the source name and both suffixes.
std::string MakeNameMessage(const std::string& source, const CPairSettings& settings);
