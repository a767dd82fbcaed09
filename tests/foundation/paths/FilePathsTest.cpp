// Path functions: tables of cases, double-byte characters whose second byte is 0x5C
// ("表" is 95 5C, "ア" is 83 41) and a lead byte at the very end.
#include <gtest/gtest.h>

#include <string>

#include "foundation/paths/FilePaths.h"

namespace {

// Sets the base folder for one test and restores the previous one.
class BaseFolder {
public:
    explicit BaseFolder(const std::string& folder) : m_Previous(GetCurrentDirectoryPath())
    {
        SetCurrentDirectoryPath(folder);
    }
    ~BaseFolder() { SetCurrentDirectoryPath(m_Previous); }

private:
    std::string m_Previous;
};

TEST(FilePaths, StripLastPathComponent)
{
    struct Case {
        std::string in;
        int result;
        std::string out;
    };
    const Case cases[] = {
        {"", 1, ""},
        {"C:\\", 1, "C:\\"},
        {"name", 0, "name\\"},
        {"C:\\a\\b\\", 0, "C:\\a\\"},
        {"C:\\a\\b.txt", 0, "C:\\a\\"},
        {"a/b/", 0, "a/"},
        {"C:\\a\\表\\", 0, "C:\\a\\"},  // the 5C of 表 is no separator
        {"表x", 0, "表x\\"},
        {"C:\\a\\b\x81", 0, "C:\\a\\"},  // a lead byte at the end is one byte
        {"\\\\", 1, "\\\\"},
        {"\\\\srv\\share\\", 1, "\\\\srv\\share\\"},
        {"\\\\srv\\share\\dir\\", 0, "\\\\srv\\share\\"},
        {"\\\\表\\share\\", 1, "\\\\表\\share\\"},  // server name holds a 5C trail byte
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(StripLastPathComponent(s), c.result) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(FilePaths, MakeFullPathResolvesAgainstTheBaseFolder)
{
    struct Case {
        std::string base;
        std::string name;
        std::string full;
    };
    const Case cases[] = {
        {"C:\\", "..\\x.txt", "C:\\x.txt"},
        {"C:\\a\\b\\", "..\\x.txt", "C:\\a\\x.txt"},
        {"C:\\a\\b\\", "./", "C:\\a\\b\\"},
        {"C:\\a\\", "d:x", "d:x"},
        {"C:\\a\\", "\\\\srv\\f", "\\\\srv\\f"},
        {"C:\\a\\", "a/b/c", "C:\\a\\a\\b\\c"},
        {"C:\\a\\", "..\\..\\..\\x", "C:\\x"},  // stops at the root
        {"C:\\a\\", "\\x", "C:\\a\\x"},         // one leading "\" is still relative
        {"C:\\a\\", "./../.\\y/", "C:\\y\\"},
        {"C:\\表\\", "..\\x", "C:\\x"},
        {"C:\\a\\", "表/ソ", "C:\\a\\表\\ソ"},
        {"C:\\a\\", "..", "C:\\a\\.."},  // no separator: not a climb
    };
    for (const auto& c : cases) {
        BaseFolder base(c.base);
        EXPECT_EQ(MakeFullPath(c.name), c.full) << c.base << " + " << c.name;
    }
}

TEST(FilePaths, NameAndSuffixParts)
{
    struct Case {
        std::string path;
        std::string pure;
        std::string suffix;
    };
    const Case cases[] = {
        {"", "", ""},
        {"C:\\dir\\file.txt", "file.txt", "txt"},
        {"a.b.c", "a.b.c", "c"},
        {"name.", "name.", ""},
        {"C:\\d.ir\\file", "file", ""},
        {"C:\\a\\表", "表", ""},
        {"a/表.DAT", "表.DAT", "DAT"},
        {"dir\\", "", ""},
        {"x\\y\x81", "y\x81", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPureFileName(c.path), c.pure) << c.path;
        EXPECT_EQ(GetFileSuffix(c.path), c.suffix) << c.path;
    }
}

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

TEST(FilePaths, FolderNameAndExtensionStepOverDoubleByteCharacters)
{
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetPathFolder(c.path), c.folder);
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension);
        EXPECT_EQ(GetLowerExtension(c.path), c.lowerExtension);
    }
}

TEST(FilePaths, TrailingSeparatorStepsOverDoubleByteCharacters)
{
    // 0x95 0x5C is one character whose second byte is "\".
    EXPECT_EQ(GetPureFileName("C:\\work\\\x95\x5C.txt"), "\x95\x5C.txt");
    EXPECT_EQ(GetPureFileName("a/b"), "b");
    EXPECT_EQ(GetPureFileName("name"), "name");

    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {"C:\\work\\sample", "C:\\work\\sample\\"},
        {"C:\\work\\sample\\", "C:\\work\\sample\\"},
        {"C:/work/sample/", "C:/work/sample/"},
        {"C:\\work\\\x95\x5C", "C:\\work\\\x95\x5C\\"},
    };
    for (Case c : cases) {
        AddTrailingSeparator(c.path);
        EXPECT_EQ(c.path, c.expected);
    }
}

TEST(FilePaths, ToLowerDbcsLeavesDoubleByteCharactersAlone)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"ABC.Txt", "abc.txt"},
        {"アZ", "アz"},        // 83 41: the trail byte looks like "A"
        {"表A", "表a"},
        {"A\x81", "a\x81"},    // a lead byte at the end
        {"\xB1Q", "\xB1q"},     // half-width katakana is a single byte
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        ToLowerDbcs(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(FilePaths, SetCurrentDirectoryPathForms)
{
    struct Case {
        std::string arg;
        std::string base;
    };
    const Case cases[] = {
        {"\"C:\\Games\\Foo.exe\"", "C:\\Games\\"},
        {"\"C:\\Games\"", "C:\\Games\\"},  // both quotes go
        {"C:\\Games", "C:\\Games\\"},
        {"C:\\Games/", "C:\\Games/"},
        {"C:\\表", "C:\\表\\"},
    };
    for (const auto& c : cases) {
        BaseFolder base("C:\\before\\");
        SetCurrentDirectoryPath(c.arg);
        EXPECT_EQ(GetCurrentDirectoryPath(), c.base) << c.arg;
        SetCurrentDirectoryPath("");
        EXPECT_EQ(GetCurrentDirectoryPath(), c.base) << "empty changes nothing";
    }
}

TEST(FilePaths, InitialBaseFolderIsTheWorkingFolderInEngineForm)
{
    BaseFolder keep("C:\\x\\");
    InitCurrentDirectoryPath();
    std::string base = GetCurrentDirectoryPath();
    ASSERT_GE(base.size(), 3u);
    EXPECT_EQ(base.substr(0, 3), "Z:\\");
    EXPECT_EQ(base.back(), '\\');
}

} // namespace
