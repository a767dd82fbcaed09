// The engine log: last message, file mode lines, cuts and concurrent writers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "platform/fs/HostPath.h"
#include "support/ScratchFolderTest.h"

namespace {

class ErrorLogTest : public ScratchFolderTest {
protected:
    std::vector<std::string> LogLines()
    {
        // Opened in binary mode so the bytes are compared exactly as written.
        std::ifstream in(m_Dir + "/ErrorLog.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool LogExists() { return ::access((m_Dir + "/ErrorLog.txt").c_str(), F_OK) == 0; }
};

// Matches "MM/DD/YY HH:MM:SS : text" and captures the text.
const std::regex kLine(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d : (.*))");

// Modes other than 1 still keep the last message but create no file. WriteInt and Printf set the
// last message as Write does.
TEST_F(ErrorLogTest, OnlyModeOneWritesTheFile)
{
    for (int mode : {0, 2, -1}) {
        CErrorLog log;
        log.SetMode(mode);
        EXPECT_EQ(log.Write("kept"), 0);
        EXPECT_EQ(log.GetLastMessage(), "kept");
        EXPECT_FALSE(LogExists()) << mode;
    }
    CErrorLog log;
    log.WriteInt(-5);
    EXPECT_EQ(log.GetLastMessage(), "-5");
    EXPECT_EQ(log.Printf("%s=%d", "x", 7), 0);
    EXPECT_EQ(log.GetLastMessage(), "x=7");
}

TEST_F(ErrorLogTest, FileModeAppendsOneDatedLinePerMessage)
{
    CErrorLog log;
    log.SetMode(1);
    EXPECT_EQ(log.Write("first"), 0);
    EXPECT_EQ(log.Printf("CoInitializeに失敗..."), 0);
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, kLine)) << lines[0];
    EXPECT_EQ(m[1], "first");
    ASSERT_TRUE(std::regex_match(lines[1], m, kLine)) << lines[1];
    EXPECT_EQ(m[1], "CoInitializeに失敗...");  // CP932 bytes, unchanged
}

// The date is read both before and after the write, so a write that crosses midnight still matches
// one of them. The line's first 9 bytes are "MM/DD/YY ".
TEST_F(ErrorLogTest, TheDateIsMonthDayYear)
{
    const auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        std::strftime(text, sizeof text, "%m/%d/%y ", &local);
        return std::string(text);
    };
    CErrorLog log;
    log.SetMode(1);
    const std::string before = today();
    log.Write("dated");
    const std::string after = today();
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string date = lines[0].substr(0, 9);
    EXPECT_TRUE(date == before || date == after) << lines[0] << " on " << before;
}

// 600 'a' characters are cut to 511 bytes. 300 two-byte characters (600 bytes) are cut to 510,
// because 511 would end on a lead byte.
TEST_F(ErrorLogTest, LongMessagesAreCutWithoutSplittingCharacters)
{
    CErrorLog log;
    log.SetMode(1);
    EXPECT_EQ(log.Printf("%s", std::string(600, 'a').c_str()), 0);
    EXPECT_EQ(log.GetLastMessage(), std::string(511, 'a'));
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += "表";  // 2 bytes each
    EXPECT_EQ(log.Printf("%s", wide.c_str()), 0);
    EXPECT_EQ(log.GetLastMessage().size(), 510u);  // 511 would split a character
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_LE(line.size() + 1, CErrorLog::kMaxLine);
    // The prefix "MM/DD/YY HH:MM:SS : " is 20 bytes, so an odd length would mean a split
    // character.
    EXPECT_EQ(lines[1].size() % 2, 0u) << "the prefix is 20 bytes, then whole characters";
}

// When the folder cannot be written, Write returns 1, but the message is still kept as the last
// message.
TEST_F(ErrorLogTest, UnwritableFileGivesOneAndKeepsTheMessage)
{
    SetCurrentDirectoryPath("Z:\\no\\such\\folder\\");
    CErrorLog log;
    log.SetMode(1);
    EXPECT_EQ(log.Write("lost"), 1);
    EXPECT_EQ(log.GetLastMessage(), "lost");
}

// Each writer logs 100 lines of 44 bytes: its tag, three digits, then 40 copies of the tag. Every
// one of the 200 lines must match whole with a single tag, while the main thread reads the last
// message concurrently.
TEST_F(ErrorLogTest, TwoThreadsLoggingKeepEveryLineWhole)
{
    CErrorLog log;
    log.SetMode(1);
    auto writer = [&log](char tag) {
        for (int i = 0; i < 100; ++i)
            log.Printf("%c%03d%s", tag, i, std::string(40, tag).c_str());
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    for (int i = 0; i < 100; ++i)
        (void)log.GetLastMessage();
    a.join();
    b.join();
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 200u);
    std::smatch m;
    for (const auto& line : lines) {
        ASSERT_TRUE(std::regex_match(line, m, kLine)) << line;
        std::string text = m[1];
        ASSERT_EQ(text.size(), 44u);
        EXPECT_EQ(text.substr(4), std::string(40, text[0]));
    }
}

// The global log accepts a write with status 0 and keeps the message.
TEST(GlobalErrorLog, StartsWithoutFileOutput)
{
    EXPECT_EQ(g_ErrorLog.Write("global"), 0);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "global");
}

} // namespace
