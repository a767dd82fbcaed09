#include <gtest/gtest.h>

#include <string>

#include "script/file/PathParts.h"

namespace {

struct PathCase {
    std::string path;
    std::string folder;
    std::string withoutExtension;
    std::string lowerExtension;
};

// "\x95\x5C" is one double-byte character whose trail byte is '\'.
const PathCase kPathCases[] = {
    {"Game\\Start.QSN", "Game\\", "Start.", "qsn"},
    {"a/b\\c.Dat.Txt", "a/b\\", "c.Dat.", "txt"},
    {"Foo.exe", "", "Foo.", "exe"},
    {"NoDot", "", "NoDot", ""},
    {"dir.d\\name", "dir.d\\", "name", ""},
    {"trailing\\", "trailing\\", "", ""},
    {"", "", "", ""},
    {"\x95\x5C.QSN", "", "\x95\x5C.", "qsn"},
    {"A\\\x95\x5C\\b.X\x95\x5C", "A\\\x95\x5C\\", "b.", "x\x95\x5C"},
    {"dir\\end\x95", "dir\\", "end\x95", ""},   // a lead byte cut off by the end
    {"Menu.\x83\x41Z", "", "Menu.", "\x83\x41z"},  // a trail byte 'A' is no capital letter
};

TEST(PathParts, FolderNameAndExtensionStepOverDoubleByteCharacters)
{
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetPathFolder(c.path), c.folder);
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension);
        EXPECT_EQ(GetLowerExtension(c.path), c.lowerExtension);
    }
}

}  // namespace
