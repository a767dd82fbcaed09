/*
 * Checks QIniFileOps against a User.INI written into a fresh temporary folder: each test seeds the
 * file, calls the operations by its engine path, then compares the bytes read back. A key matches
 * the whole text before a line's first '='. The first matching line is read or rewritten in place,
 * new keys are appended, and rewritten lines end in CR LF. Numbers are fixed point with eight
 * decimals. Later tests cover failure reporting through errno and the error log, and a randomized
 * comparison with the CIniModel line model.
 */
#include "foundation/files/QIniFileOps.h"

#include "support/SameBytes.h"
#include "support/TempFolder.h"
#include "foundation/log/ErrorLog.h"
#include "platform/fs/HostFileFault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <vector>
#include <algorithm>

namespace {

// Each test gets its own temporary folder. File() is the engine path the operations take, while
// m_Folder writes and reads the same file by its bare name.
class IniFileTest : public ::testing::Test {
protected:
    std::string File() const { return m_Folder.Engine("User.INI"); }
    CTempFolder m_Folder;
};

// "System.Text" is only a prefix of a real key, so it does not match. "noequals" has no '=', so it
// holds no key. "A=B" keeps its second '='. With Dup twice, the first line wins.
TEST_F(IniFileTest, KeysMatchTheWholeTextBeforeTheFirstEquals)
{
    m_Folder.Write("User.INI", "System.TextFontIsDefault=0\r\nSystem.TextFont=A=B\r\nnoequals\r\nDup=1\r\nDup=2\r\n");
    struct Case {
        const char* key;
        bool found;
        const char* value;
    };
    for (const Case& c : {Case{"System.TextFont", true, "A=B"}, Case{"System.TextFontIsDefault", true, "0"},
                          Case{"System.Text", false, ""}, Case{"noequals", false, ""}, Case{"Dup", true, "1"}}) {
        // The sentinel shows that a failed read leaves the output string as it was.
        std::string value = "untouched";
        EXPECT_EQ(QIniFileOps::ReadString(File(), c.key, value), c.found) << c.key;
        EXPECT_EQ(value, c.found ? c.value : "untouched") << c.key;
    }
}

// Only the first Dup line is rewritten, in its place. The unknown key New goes at the end, after
// every existing line.
TEST_F(IniFileTest, WritesReplaceTheFirstLineInPlaceAndAppendNewKeys)
{
    m_Folder.Write("User.INI", "A=1\r\nDup=1\r\nB=2\r\nDup=2\r\n");
    // In units of 10^-8, 800000000 is 8 whole, so it is written as "8" with no fraction.
    QIniFileOps::WriteNumber(File(), "Dup", 8 * 100000000LL);
    QIniFileOps::WriteString(File(), "New", "text");
    QIniFileOps::WriteString(File(), "A", "x");
    EXPECT_EQ(m_Folder.Read("User.INI"), "A=x\r\nDup=8\r\nB=2\r\nDup=2\r\nNew=text\r\n");
    std::int64_t number = 0;
    ASSERT_TRUE(QIniFileOps::ReadNumber(File(), "Dup", number));
    EXPECT_EQ(number, 8 * 100000000LL);
    // DeleteKey drops every line holding the key, so both Dup lines go.
    QIniFileOps::DeleteKey(File(), "Dup");
    EXPECT_EQ(m_Folder.Read("User.INI"), "A=x\r\nB=2\r\nNew=text\r\n");
}

TEST_F(IniFileTest, ALineHoldingAZeroByteSurvivesARewriteWhole)
{
    // The explicit length keeps the bytes after the zero. The rewrite must copy the whole line
    // rather than stop at the zero.
    const std::string line("Game.Name=a\0b", 13);
    m_Folder.Write("User.INI", line + "\r\nX=1\r\n");
    QIniFileOps::WriteString(File(), "X", "2");
    EXPECT_EQ(m_Folder.Read("User.INI"), line + "\r\nX=2\r\n");
}

// A value that differs from the default is stored. Writing the default removes the key instead, so
// the file reads back empty at the end.
TEST_F(IniFileTest, OrDeleteRemovesTheKeyAtItsDefault)
{
    QIniFileOps::WriteNumberOrDelete(File(), "System.TextSpeed", 5 * 100000000LL, 8 * 100000000LL);
    QIniFileOps::WriteStringOrDelete(File(), "System.CDDrive", "D:", "");
    EXPECT_EQ(m_Folder.Read("User.INI"), "System.TextSpeed=5\r\nSystem.CDDrive=D:\r\n");
    QIniFileOps::WriteNumberOrDelete(File(), "System.TextSpeed", 8 * 100000000LL, 8 * 100000000LL);
    QIniFileOps::WriteStringOrDelete(File(), "System.CDDrive", "", "");
    EXPECT_EQ(m_Folder.Read("User.INI"), "");
}

// The 600-byte value is read whole, and rewriting another key copies the long line unchanged.
TEST_F(IniFileTest, LongLinesSurviveRewritesWhole)
{
    const std::string longValue(600, 'v');
    m_Folder.Write("User.INI", "Long=" + longValue + "\r\nAfter=1\r\n");
    std::string value;
    ASSERT_TRUE(QIniFileOps::ReadString(File(), "Long", value));
    EXPECT_EQ(value, longValue);
    QIniFileOps::WriteString(File(), "After", "2");
    EXPECT_EQ(m_Folder.Read("User.INI"), "Long=" + longValue + "\r\nAfter=2\r\n");
}

// Keys holding '=' or a line break are refused and leave the file as it was. CR and LF are
// stripped from values, so "one\r\nInjected=1\rtwo\n" stays a single line.
TEST_F(IniFileTest, BadKeysAreRefusedAndLineBreaksLeaveValues)
{
    m_Folder.Write("User.INI", "A=1\r\n");
    QIniFileOps::WriteString(File(), "B=C", "x");
    QIniFileOps::WriteString(File(), "D\r\nE", "x");
    QIniFileOps::WriteString(File(), "Game.Name", "one\r\nInjected=1\rtwo\n");
    EXPECT_EQ(m_Folder.Read("User.INI"), "A=1\r\nGame.Name=oneInjected=1two\r\n");
    // Writing the refused key again does not grow the file.
    QIniFileOps::WriteString(File(), "B=C", "x");
    EXPECT_EQ(m_Folder.Read("User.INI"), "A=1\r\nGame.Name=oneInjected=1two\r\n");
}

// A missing file reads as absent and leaves the output at 7. Deleting from it creates nothing,
// while a write creates it.
TEST_F(IniFileTest, MissingFilesReadAsAbsentAndAreCreatedByWrites)
{
    std::int64_t number = 7;
    EXPECT_FALSE(QIniFileOps::ReadNumber(File(), "A", number));
    EXPECT_EQ(number, 7);
    QIniFileOps::DeleteKey(File(), "A");
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Host("User.INI")));
    QIniFileOps::WriteNumber(File(), "A", -1200 * 100000000LL);
    EXPECT_EQ(m_Folder.Read("User.INI"), "A=-1200\r\n");
}

// Values count units of 10^-8: 150000000 is "1.5" and -1 is "-0.00000001". Magnitudes above
// 99999999999999999 clamp to 999999999.99999999. This includes INT64_MIN, whose negation would not
// fit in int64.
TEST_F(IniFileTest, NumbersAreWrittenAsDecimalTextSaturatingBeyondNineWholeDigits)
{
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {150000000, "1.5"},
        {-1, "-0.00000001"},
        {0, "0"},
        {99999999999999999LL, "999999999.99999999"},
        {100000000000000000LL, "999999999.99999999"},
        {INT64_MAX, "999999999.99999999"},
        {-100000000000000000LL, "-999999999.99999999"},
        {INT64_MIN, "-999999999.99999999"},
    };
    // Each write replaces N, so the file always holds one line per case.
    for (const Case& c : cases) {
        QIniFileOps::WriteNumber(File(), "N", c.value);
        EXPECT_EQ(m_Folder.Read("User.INI"), std::string("N=") + c.text + "\r\n") << c.value;
    }
}

// A write that does not reach the disk says so, with the reason in errno; the file stays.
TEST_F(IniFileTest, AWriteThatFailsSaysSoWithItsReason)
{
    m_Folder.Write("User.INI", "Keep=1\r\n");
    {
        // For this scope, writes of the file fail with ENOSPC.
        CScopedHostFileFault fault(File(), HostFileFault::Write, ENOSPC);
        const struct {
            const char* what;
            std::function<bool()> write;
        } cases[] = {
            {"a number", [&] { return QIniFileOps::WriteNumber(File(), "N", 100000000); }},
            {"a string", [&] { return QIniFileOps::WriteString(File(), "S", "x"); }},
            {"a key removed", [&] { return QIniFileOps::DeleteKey(File(), "Keep"); }},
            {"a default removed", [&] { return QIniFileOps::WriteNumberOrDelete(File(), "Keep", 0, 0); }},
            {"a string that differs", [&] { return QIniFileOps::WriteStringOrDelete(File(), "S", "x", ""); }},
        };
        for (const auto& c : cases) {
            // Clearing errno first proves the operation itself set ENOSPC.
            errno = 0;
            EXPECT_FALSE(c.write()) << c.what;
            EXPECT_EQ(errno, ENOSPC) << c.what;
        }
        // Nothing to change is no failure.
        EXPECT_TRUE(QIniFileOps::DeleteKey(File(), "Absent"));
    }
    // The failed writes left the original line. Once the fault is gone, writes succeed again.
    // Deleting from a missing file is a success because nothing has to change.
    EXPECT_EQ(m_Folder.Read("User.INI"), "Keep=1\r\n");
    EXPECT_TRUE(QIniFileOps::WriteNumber(File(), "N", 100000000));
    EXPECT_TRUE(QIniFileOps::DeleteKey(m_Folder.Engine("Missing.INI"), "Keep"));
}

// An existing file that cannot be opened or read must not be taken as empty and overwritten. The
// write fails with the fault's errno and logs the file's engine path once.
TEST_F(IniFileTest, AnUnreadableFileIsNeverWiped)
{
    struct Case {
        const char* what;
        HostFileFault fault;
        int error;
    };
    const Case cases[] = {
        {"permission denied on open", HostFileFault::Open, EACCES},
        {"an I/O error while reading", HostFileFault::Read, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Folder.Write("User.INI", "Keep=1\r\n");
        {
            CScopedHostFileFault fault(File(), c.fault, c.error);
            // An empty message resets the last logged text, so the next check sees only what this
            // write adds.
            g_ErrorLog.Write("");
            errno = 0;
            EXPECT_FALSE(QIniFileOps::WriteString(File(), "A", "1"));
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QIniFile::" + File() + " を読み込めない.");
            // Reported once: the next operations on the file add nothing.
            g_ErrorLog.Write("");
            QIniFileOps::WriteNumber(File(), "B", 100000000);
            QIniFileOps::DeleteKey(File(), "Keep");
            std::string value;
            EXPECT_FALSE(QIniFileOps::ReadString(File(), "Keep", value));
            EXPECT_EQ(g_ErrorLog.GetLastMessage(), "");
        }
        EXPECT_EQ(m_Folder.Read("User.INI"), "Keep=1\r\n");
        // Once it reads again a later failure is reported again.
        std::string value;
        // A successful read here clears the once-only state, so a later fault is reported again.
        EXPECT_TRUE(QIniFileOps::ReadString(File(), "Keep", value));
    }
    // A folder in place of the file cannot be read either.
    std::filesystem::remove(m_Folder.Host("User.INI"));
    // A directory at the file's path cannot be read, so the write must leave it in place.
    std::filesystem::create_directory(m_Folder.Host("User.INI"));
    QIniFileOps::WriteString(File(), "A", "1");
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder.Host("User.INI")));
}

TEST_F(IniFileTest, EmptyFileNameIsLogged)
{
    std::string value;
    EXPECT_FALSE(QIniFileOps::ReadString("", "A", value));
    // The read fails before any file access, and the log says no name was given.
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QIniFile::ファイル名が指定されていない.");
}

// The file as plain lines, the way the operations are told: lines end at CR LF when the file
// holds one, else at LF; a line holds a key when the text before its first "=" is the key; a write
// puts back every line followed by CR LF. The operations must do exactly this, whatever the file.
class CIniModel {
public:
    // The line end is chosen once for the whole text. If any CR LF appears, only CR LF splits and
    // lone CR or LF stay inside lines. A final line end adds no empty line: "A=1\r\nB" gives
    // {"A=1", "B"}, "A=1\r\n" gives {"A=1"}, and empty text gives no lines.
    explicit CIniModel(const std::string& text)
    {
        const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t at = text.find(end, from);
            m_Lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
            from = at == std::string::npos ? text.size() : at + end.size();
        }
    }
    // The prefix before the first '=' must equal the key exactly. So key "" matches a line
    // starting with '=', and key "A=B" never matches, since that prefix cannot hold '='.
    static bool Holds(const std::string& line, const std::string& key)
    {
        const std::size_t equals = line.find('=');
        return equals != std::string::npos && line.compare(0, equals, key) == 0;
    }
    // The value is everything after the first '=', later '=' included.
    std::optional<std::string> Read(const std::string& key) const
    {
        for (const std::string& line : m_Lines)
            if (Holds(line, key))
                return line.substr(line.find('=') + 1);
        return std::nullopt;
    }
    // Only the first holding line is replaced; later duplicates stay where they are.
    std::string Write(const std::string& key, const std::string& value) const
    {
        std::vector<std::string> lines = m_Lines;
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return Holds(l, key); });
        if (found != lines.end())
            *found = key + "=" + value;
        else
            lines.push_back(key + "=" + value);
        return Joined(lines);
    }
    // Nothing (the file is not written) when no line holds the key.
    std::optional<std::string> Delete(const std::string& key) const
    {
        // Every holding line is dropped, not just the first.
        std::vector<std::string> lines;
        for (const std::string& line : m_Lines)
            if (!Holds(line, key))
                lines.push_back(line);
        if (lines.size() == m_Lines.size())
            return std::nullopt;
        return Joined(lines);
    }

private:
    // Every line gets CR LF, so an LF-only file, or one without a final end, comes back converted.
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }
    std::vector<std::string> m_Lines;
};

// Files made of keys that are prefixes of one another, values holding "=", empty keys and lines,
// lines without "=", lone CR and LF inside CR LF files, files of LF lines alone, with and without a
// last line end, and keys more than once: every read, write and removal gives what the plain lines
// give.
TEST_F(IniFileTest, EveryOperationDoesWhatThePlainLinesSay)
{
    // "" matches lines starting with '=', and "A=B" is readable but refused by writes.
    const std::vector<std::string> keys = {"A", "AB", "B", "", "Game.Name", "A=B"};
    // "=" and "\r\n" appear twice to make them more frequent. The zero byte checks that lines are
    // handled by length.
    const std::vector<std::string> pieces = {"A", "AB", "B", "Game.Name", "=", "=", "1", "x=y", "\r\n", "\r\n",
                                             "\n", "\r", "[S1]", "\x82\xA0", std::string(1, '\0')};
    // A fixed seed gives the same 100 files on each run, so any failure reproduces.
    std::mt19937 random(60);
    for (int round = 0; round < 100; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        // Every CR just before an LF is erased until none is left, making LF-only files while lone
        // CRs stay.
        if (round % 3 == 0) {   // LF lines alone
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
                text.erase(at, 1);
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        const CIniModel model(text);
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            // The file is reseeded for each key because the writes and deletes below change it.
            m_Folder.Write("User.INI", text);
            std::string value = "untouched";
            const std::optional<std::string> expected = model.Read(key);
            EXPECT_EQ(QIniFileOps::ReadString(File(), key, value), expected.has_value());
            EXPECT_EQ(value, expected.value_or("untouched"));
            if (key.find('=') != std::string::npos)
                continue;   // refused by writes
            ASSERT_TRUE(QIniFileOps::WriteString(File(), key, "new"));
            EXPECT_EQ(m_Folder.Read("User.INI"), model.Write(key, "new"));
            m_Folder.Write("User.INI", text);
            ASSERT_TRUE(QIniFileOps::DeleteKey(File(), key));
            // When no line holds the key, DeleteKey must leave the file byte for byte untouched,
            // without converting it to CR LF.
            EXPECT_EQ(m_Folder.Read("User.INI"), model.Delete(key).value_or(text));
        }
        m_Folder.Write("User.INI", text);
        const std::string_view wanted[] = {"A", "AB", "", "Game.Name", "A=B", "Missing"};
        // Several keys are read in one call. Only found keys appear in the map, so "Missing" must
        // be absent.
        const auto values = QIniFileOps::ReadStrings(File(), wanted);
        for (const std::string_view key : wanted) {
            const auto found = values.find(key);
            EXPECT_EQ(found == values.end() ? std::nullopt : std::optional<std::string>(found->second),
                      model.Read(std::string(key)))
                << key;
        }
    }
}

// A settings file holds what any script or player put there: thousands of lines and lines of any
// length are read and rewritten whole, the key's first line in its place.
TEST_F(IniFileTest, LargeFilesAreRewrittenWholeAroundTheKey)
{
    // 40000 short lines and a 1 MiB line check that neither line count nor line length limits
    // reads or rewrites.
    std::string text;
    for (int n = 0; n < 20000; ++n)
        text += "[S" + std::to_string(n) + "]\r\nk" + std::to_string(n) + "=v\r\n";
    const std::string longLine = "Long=" + std::string(1 << 20, 'v');
    text += longLine + "\r\nk7=again\r\nLast=1";
    m_Folder.Write("User.INI", text);
    std::string value;
    ASSERT_TRUE(QIniFileOps::ReadString(File(), "k19999", value));
    EXPECT_EQ(value, "v");
    ASSERT_TRUE(QIniFileOps::ReadString(File(), "Long", value));
    EXPECT_EQ(value.size(), std::size_t{1} << 20);
    ASSERT_TRUE(QIniFileOps::ReadString(File(), "Last", value));
    EXPECT_EQ(value, "1");

    ASSERT_TRUE(QIniFileOps::WriteNumber(File(), "k7", 3 * 100000000LL));
    std::string expected = text;
    // The leading CR LF keeps this from matching inside a key such as "k17=v". Adding 2 skips it,
    // and 4 is the length of "k7=v".
    expected.replace(expected.find("\r\nk7=v\r\n") + 2, 4, "k7=3");
    expected += "\r\n";   // the last line gets its end
    EXPECT_TRUE(SameBytes(m_Folder.Read("User.INI"), expected));
    ASSERT_TRUE(QIniFileOps::DeleteKey(File(), "k7"));
    // Both k7 lines go: the rewritten first one and the later "k7=again".
    expected.erase(expected.find("k7=3\r\n"), 6);
    expected.erase(expected.find("k7=again\r\n"), 10);
    EXPECT_TRUE(SameBytes(m_Folder.Read("User.INI"), expected));
}

TEST_F(IniFileTest, LoneLineFeedFilesAreReadLineByLine)
{
    // Without any CR LF, lines split at LF.
    m_Folder.Write("User.INI", "A=1\nB=2\n");
    std::string value;
    ASSERT_TRUE(QIniFileOps::ReadString(File(), "B", value));
    EXPECT_EQ(value, "2");
}

} // namespace
