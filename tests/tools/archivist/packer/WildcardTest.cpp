/*
 * Checks MatchWildcard from its own header against the same table of names and patterns as the
 * path-parts test.
 */
#include <gtest/gtest.h>

#include "tools/archivist/packer/Wildcard.h"

namespace {

TEST(MatchWildcard, Cases)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // The pattern must cover the whole name, so "abc" fails "a?", and "abcb" fails "a*bc" because
    // the name does not end in "bc".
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

}  // namespace
