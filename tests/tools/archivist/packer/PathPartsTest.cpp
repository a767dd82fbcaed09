/*
 * Checks wildcard name matching and two path helpers: one takes the name after the last separator,
 * the other appends a separator. Either slash counts as a separator, but a backslash that is the
 * second byte of a double-byte character does not.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/files/FilePaths.h"
#include "tools/archivist/packer/PathParts.h"

namespace {

TEST(MatchWildcard, Cases)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // Matching ignores case ("ABC.TXT" fits "abc.txt"). '?' takes exactly one character, and '*'
    // takes any run including none, so "a**b" fits "ab". An empty pattern fits only an empty name.
    const Case cases[] = {
        {"a.txt", "*", true},      {"", "*", true},          {"a.txt", "*.*", true},
        {"abc", "*.*", false},     {"ABC.TXT", "abc.txt", true}, {"abc", "a?c", true},
        {"ac", "a?c", false},      {"abc", "a?", false},     {"abcbc", "a*bc", true},
        {"abcb", "a*bc", false},   {"a*x", "abcx", true},    {"abc", "", false},
        {"", "", true},            {"ab", "a**b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(PathParts, SeparatorsStepOverDoubleByteCharacters)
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
    // Each case is copied so AddTrailingSeparator can change the path in place. A path already
    // ending in either separator keeps it. The last case gains one because its final 0x5C is a
    // character's second byte.
    for (Case c : cases) {
        AddTrailingSeparator(c.path);
        EXPECT_EQ(c.path, c.expected);
    }
}

}  // namespace
