#pragma once
// Compares texts of megabytes without printing them: on a difference GoogleTest's own message
// diffs the two line by line, which takes minutes for tens of thousands of lines. The failure
// gives both sizes and the first difference with a few bytes of each side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

inline testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    const std::size_t common = std::min(actual.size(), expected.size());
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(common), expected.begin()).first -
        actual.begin());
    constexpr std::size_t kShown = 40;
    return testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << " (expected), first difference at byte " << at << ": "
                                       << testing::PrintToString(actual.substr(at, kShown)) << " where "
                                       << testing::PrintToString(expected.substr(at, kShown)) << " was expected";
}
