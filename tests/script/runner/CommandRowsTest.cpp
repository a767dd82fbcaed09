// The one command list: every command has exactly one row, the compiler's signatures come from
// it, and the runner installs a handler for exactly the rows it carries out.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "script/compiler/QCommandTable.h"

TEST(CommandRows, OneRowPerCommandAndAHandlerExactlyWhereTheRunnerServes)
{
    std::set<std::int32_t> numbers;
    int runnerRows = 0;
    for (const QCommandRow& row : CommandRows()) {
        const std::string entry(row.entry);
        ASSERT_GE(entry.size(), 5u) << entry;
        EXPECT_EQ(entry[0], '@') << entry;
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(entry[i] >= 'A' && entry[i] <= 'Z') << entry;
        EXPECT_TRUE(numbers.insert(row.Number()).second) << entry << " is listed twice";
        EXPECT_EQ(row.server == QCommandServer::Runner, row.handler != nullptr) << entry;
        if (row.handler)
            ++runnerRows;
        EXPECT_EQ(g_CommandTable.Signature(row.Number()), row.Signature()) << entry;
    }
    EXPECT_EQ(numbers.size(), 124u);
    EXPECT_EQ(runnerRows, 110);
}

TEST(CommandRows, SignatureIsWhatFollowsTheName)
{
    struct Case {
        const char* entry;
        const char* signature;
    };
    const Case cases[] = {{"@CED ", ""}, {"@LLD NS", " NS"}, {"@SBRA.", "A."}, {"@LPA NNNNNNNNNNN", " NNNNNNNNNNN"}};
    for (const Case& c : cases)
        EXPECT_EQ(QCommandRow{c.entry}.Signature(), c.signature) << c.entry;
}
