/*
 * Checks QSerialize, which stores tagged groups of 32-bit little-endian words. A file holds the
 * group count, then each group's length in words, then the groups' words. The same Start, Set and
 * End sequence is run in save mode and then in load mode. Each case gets a scratch folder in both
 * host and engine spelling, an empty error log and a fresh trace file. The cases check exact
 * layouts, round trips, the log for mismatched or damaged data, group lookup, bounds on hostile
 * counts and the trace text.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <regex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"

namespace {

namespace fs = std::filesystem;
using SerialBytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint32_t>;

// Builds words from bytes, low byte first, and drops trailing bytes that do not fill a word. The
// top byte is cast before shifting so it cannot overflow a signed int.
Words ReadWordsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const SerialBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Words words(bytes.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                   static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
    return words;
}

std::string LastLog() { return g_ErrorLog.GetLastMessage(); }
// Writing an empty message makes LastLog return "" until something new is logged.
void ResetLog() { g_ErrorLog.Write(""); }

class QSerializeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qls-ser-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Host = pattern;
        // QSerialize takes engine paths, so the case keeps the engine spelling of its folder.
        ASSERT_TRUE(HostToEnginePath(m_Host.string(), m_Engine));
        ResetLog();
        // Every case starts as a fresh process: its first trace line empties the trace file.
        QSerialize::ResetTraceFileForTest();
        // Trace cases change the current folder to their own; it is restored in TearDown.
        m_Base = GetCurrentDirectoryPath();
    }
    void TearDown() override
    {
        // Cases that trace make their folder the base one; it goes with them.
        SetCurrentDirectoryPath(m_Base);
        fs::remove_all(m_Host);
    }

    std::string Name(const std::string& file) { return m_Engine + "\\" + file; }
    // Writes words as a file of little-endian words; its engine name.
    std::string WriteWords(const std::string& file, const Words& words)
    {
        SerialBytes bytes;
        for (std::uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(word >> shift));
        // The temporary stream is flushed and closed at the end of this statement, before the name
        // is returned for Load.
        std::ofstream(m_Host / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Name(file);
    }
    // Saves the dump of one group holding the int 1.
    void SaveOneGroup(const char* tag, const std::string& file)
    {
        QSerialize s;
        s.SetSaveMode(true);
        int v = 1;
        s.Start(tag);
        s.Set(v, "v");
        s.End();
        // The dump is {1, 3, tag word, 0, 1}: one group of three words, which are the tag, id 0
        // and the value.
        ASSERT_TRUE(s.Save(Name(file), false));
    }
    static std::string Fixture(const std::string& file)
    {
        std::string engine;
        // EXPECT rather than ASSERT, because a static helper that returns a value cannot use
        // ASSERT.
        EXPECT_TRUE(HostToEnginePath(std::string(QLS_TEST_FIXTURES) + "/" + file, engine));
        return engine;
    }

    fs::path m_Host;
    std::string m_Engine;
    std::string m_Base;   // the base folder before the case
};

TEST_F(QSerializeTest, GoldenDumpAndReadBack)
{
    QSerialize s;
    s.SetSaveMode(true);
    std::uint32_t seven = 7;
    std::string hi = "hi";
    s.Start("ABC", 2);
    s.Set(seven, "seven");
    s.Set(hi, "hi");
    s.End();
    ASSERT_TRUE(s.Save(Name("dump.dat"), false));
    // Word by word: one group of five words, then the tag word for "ABC", id 2, the value 7, the
    // string's word count 1, and "hi" padded with zero bytes.
    const Words golden = {1, 5, 0x00434241, 2, 7, 1, 0x00006968};
    EXPECT_EQ(ReadWordsOf(m_Host / "dump.dat"), golden);

    QSerialize r;
    ASSERT_TRUE(r.Load(Name("dump.dat"), 0));
    std::uint32_t value = 0;
    std::string text;
    r.Start("ABC", 2);
    // The name given to Set is only a label; reading uses position within the group.
    r.Set(value, "seven");
    r.Set(text, "hi");
    r.End();
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(LastLog(), "");
}

TEST_F(QSerializeTest, EveryMemberRoundTrips)
{
    std::uint32_t dword = 0xDEADBEEF, key = 0x4D414E24;  // "$NAM"
    int negative = -5;
    bool yes = true;
    RECT rect{-1, 2, 300, -400};
    // Texts of 0, 3, 4 and 5 bytes cover each way a string fills or spills over its last word.
    std::vector<std::string> texts = {"", "abc", "abcd", "\x82\xA0\x82\xA2" "e"};  // 0, 3, 4, 5 bytes
    std::vector<int> ints = {1, -2, 0x7FFFFFFF};
    std::vector<std::int64_t> longs = {-1, 150000000, INT64_MIN};
    std::vector<QValue> values = {{-50000000, "nx"}, {kFixedOne, "\"text"}};
    QBoolArray bits;
    bits.Resize(40);
    bits.Set(0, true);
    bits.Set(39, true);

    QSerialize s;
    s.SetSaveMode(true);
    s.Start("ALL", 9);
    s.Set(dword, "d");
    s.SetVarName(key);
    s.Set(negative, "i");
    s.Set(yes, "b");
    s.Set(rect, "r");
    for (std::string& t : texts)
        s.Set(t, "t");
    s.Set(&ints, "vi");
    s.Set(&longs, "vl");
    s.Set(&texts, "vs");
    s.Set(&values, "vv");
    s.Set(&bits, "vb");
    s.End();
    ASSERT_TRUE(s.Save(Name("all.dat"), false));

    QSerialize r;
    ASSERT_TRUE(r.Load(Name("all.dat"), 0));
    std::uint32_t dword2 = 0, key2 = 0;
    int negative2 = 0;
    bool yes2 = false;
    RECT rect2;
    // single reads the texts one at a time. texts2 and ints2 start with other sizes, to show that
    // a loaded vector is replaced entirely, size included.
    std::vector<std::string> single(texts.size()), texts2 = {"old", "old2", "old3", "old4", "old5"};
    std::vector<int> ints2 = {9};
    std::vector<std::int64_t> longs2;
    std::vector<QValue> values2;
    QBoolArray bits2;
    r.Start("ALL", 9);
    r.Set(dword2, "d");
    r.SetVarName(key2);
    r.Set(negative2, "i");
    r.Set(yes2, "b");
    r.Set(rect2, "r");
    for (std::string& t : single)
        r.Set(t, "t");
    r.Set(&ints2, "vi");
    r.Set(&longs2, "vl");
    r.Set(&texts2, "vs");
    r.Set(&values2, "vv");
    r.Set(&bits2, "vb");
    r.End();
    EXPECT_EQ(LastLog(), "");
    EXPECT_EQ(dword2, dword);
    EXPECT_EQ(key2, key);
    EXPECT_EQ(negative2, -5);
    EXPECT_TRUE(yes2);
    EXPECT_EQ(rect2.left, -1);
    EXPECT_EQ(rect2.bottom, -400);
    EXPECT_EQ(single, texts);
    EXPECT_EQ(texts2, texts);
    EXPECT_EQ(ints2, ints);
    EXPECT_EQ(longs2, longs);
    ASSERT_EQ(values2.size(), 2u);
    EXPECT_EQ(values2[0].number, -50000000);
    EXPECT_EQ(values2[1].text, "\"text");
    EXPECT_EQ(bits2.GetWords(), bits.GetWords());
    EXPECT_EQ(bits2.GetSize(), 40u);
}

// A string is stored as its length/4+1 words, then its bytes padded with zeros. "" takes one zero
// word, "abc" takes one word, and "abcd" needs a second word of padding.
TEST_F(QSerializeTest, StringLayoutTakesLengthOverFourPlusOneWords)
{
    struct Case {
        std::string text;
        Words words;  // after the head
    };
    const Case cases[] = {
        {"", {1, 0}},
        {"abc", {1, 0x00636261}},
        {"abcd", {2, 0x64636261, 0}},
    };
    for (const Case& c : cases) {
        QSerialize s;
        s.SetSaveMode(true);
        std::string text = c.text;
        s.Start("S");
        s.Set(text, "t");
        s.End();
        ASSERT_TRUE(s.Save(Name("s.dat"), false));
        // The head is the group count 1, the length (tag + id + the string's words), the tag 'S'
        // and the default id 0.
        Words expected = {1, static_cast<std::uint32_t>(2 + c.words.size()), 'S', 0};
        expected.insert(expected.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(ReadWordsOf(m_Host / "s.dat"), expected) << c.text;
    }
}

// Reading past a group's words clears the value to 0 and logs a warning with its type and name.
// End of that group is then silent. Ending "TWO" with a word unread logs that the loads did not
// match the saves.
TEST_F(QSerializeTest, LoadingMoreOrFewerValuesThanSaved)
{
    QSerialize s;
    s.SetSaveMode(true);
    int one = 1, two = 2;
    s.Start("GRP");
    s.Set(one, "one");
    s.End();
    s.Start("TWO");
    s.Set(one, "one");
    s.Set(two, "two");
    s.End();
    ASSERT_TRUE(s.Save(Name("g.dat"), false));

    QSerialize r;
    ASSERT_TRUE(r.Load(Name("g.dat"), 0));
    int a = 7, b = 7;
    r.Start("GRP");
    r.Set(a, "a");
    EXPECT_EQ(LastLog(), "");
    r.Set(b, "missing");
    EXPECT_EQ(b, 0);
    EXPECT_EQ(LastLog(), "Warning. シリアライズで無視された変数(int:missing)");
    ResetLog();
    r.End();
    EXPECT_EQ(LastLog(), "");

    r.Start("TWO");
    r.Set(a, "a");
    r.End();
    EXPECT_EQ(LastLog(), "Warning. シリアライズでセーブしたデータと同数のロードが行われていない.");
}

TEST_F(QSerializeTest, MissingGroupLeavesValuesAndEndSilent)
{
    SaveOneGroup("HAS", "m.dat");
    int v = 1;

    QSerialize r;
    ASSERT_TRUE(r.Load(Name("m.dat"), 0));
    // An absent group is logged with its tag and id. Sets inside it leave the value alone and log
    // an error, and End is silent.
    r.Start("NOT", 3);
    EXPECT_EQ(LastLog(), "Err. QSerialize::Start(...) データ群(NOT:3)がありません.");
    int untouched = 42;
    r.Set(untouched, "u");
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(LastLog(), "Err. QSerialize::Set(int &)");
    ResetLog();
    r.End();
    EXPECT_EQ(LastLog(), "");
    // A group is started once per load: its head is consumed.
    r.Start("HAS");
    r.Set(v, "v");
    r.End();
    // The first Start consumed the head of "HAS", so the group cannot be found again.
    r.Start("HAS");
    EXPECT_EQ(LastLog(), "Err. QSerialize::Start(...) データ群(HAS:0)がありません.");
}

TEST_F(QSerializeTest, SaveRefusesBadStoresAndReportsWriteFailures)
{
    int v = 1;
    QSerialize twice;
    twice.SetSaveMode(true);
    for (int i = 0; i < 2; ++i) {
        twice.Start("DUP", 1);
        twice.Set(v, "v");
        twice.End();
    }
    // Two groups with the same tag and id are refused with Err3, and no file is written.
    EXPECT_FALSE(twice.Save(Name("dup.dat"), false));
    EXPECT_EQ(LastLog(), "Err3. QSerialize::Save(...)");
    EXPECT_FALSE(fs::exists(m_Host / "dup.dat"));

    // An empty name logs Err, not Err3, so the name is checked before the groups.
    EXPECT_FALSE(twice.Save("", false));
    EXPECT_EQ(LastLog(), "Err. QSerialize::Save(...)");

    // A loaded group whose head was consumed has no head left to write.
    QSerialize one;
    one.SetSaveMode(true);
    one.Start("ONE");
    one.Set(v, "v");
    one.End();
    ASSERT_TRUE(one.Save(Name("one.dat"), false));
    QSerialize loaded;
    ASSERT_TRUE(loaded.Load(Name("one.dat"), 0));
    loaded.Start("ONE");
    loaded.Set(v, "v");
    loaded.End();
    EXPECT_FALSE(loaded.Save(Name("again.dat"), false));
    EXPECT_EQ(LastLog(), "Err2. QSerialize::Save(...)");

    // A folder that does not exist cannot take the file: the failure is reported.
    EXPECT_FALSE(one.Save(Name("no-such-folder\\x.dat"), false));
    EXPECT_EQ(LastLog(), "Err5. QSerialize::Save(" + Name("no-such-folder\\x.dat") + ")");
}

// The first 2048 bytes are 0xAB except the first word, which is 2048 (bytes 00 08 00 00).
// Appending keeps them and adds the five-word dump. Loading at offset -1 takes the offset from the
// first word, and 2048 gives it directly. At 2065 only 3 bytes remain, too few for a word.
TEST_F(QSerializeTest, AppendKeepsThePresentContentAndLoadFindsTheDumpByOffset)
{
    {
        std::ofstream head(m_Host / "slot.dat", std::ios::binary);
        SerialBytes header(2048, 0xAB);
        header[0] = 0x00;  // first word: the dump's offset, 2048
        header[1] = 0x08;
        header[2] = header[3] = 0;
        head.write(reinterpret_cast<const char*>(header.data()), 2048);
    }
    QSerialize s;
    s.SetSaveMode(true);
    std::uint32_t v = 77;
    s.Start("SLT");
    s.Set(v, "v");
    s.End();
    ASSERT_TRUE(s.Save(Name("slot.dat"), true));
    EXPECT_EQ(fs::file_size(m_Host / "slot.dat"), 2048u + 4 * 5);
    EXPECT_EQ(ReadWordsOf(m_Host / "slot.dat")[1], 0xABABABABu);

    for (int offset : {-1, 2048}) {
        QSerialize r;
        ASSERT_TRUE(r.Load(Name("slot.dat"), offset)) << offset;
        std::uint32_t back = 0;
        r.Start("SLT");
        r.Set(back, "v");
        r.End();
        EXPECT_EQ(back, 77u) << offset;
    }
    QSerialize r;
    EXPECT_FALSE(r.Load(Name("slot.dat"), 2048 + 20 - 3));  // fewer than offset + 4 bytes
    EXPECT_FALSE(r.Load(Name("absent.dat"), 0));
}

// A captureless lambda converts to load, so each case carries its own loader and the exact log
// line expected.
struct HostileCase {
    const char* what;
    void (*load)(QSerialize& r);
    const char* log;
};

TEST_F(QSerializeTest, HostileCountsNeitherAllocateNorOverread)
{
    // Each member meets a count of 0xFFFFFFFF with two words left in its group.
    const HostileCase cases[] = {
        {"vector<int>",
         [](QSerialize& r) {
             std::vector<int> v = {5};
             r.Set(&v, "v");
             EXPECT_TRUE(v.empty());
         },
         ""},
        {"vector<__int64>",
         [](QSerialize& r) {
             std::vector<std::int64_t> v = {5};
             r.Set(&v, "v");
             EXPECT_TRUE(v.empty());
         },
         ""},
        {"vector<string>",
         [](QSerialize& r) {
             std::vector<std::string> v = {"keep"};
             r.Set(&v, "v");
             EXPECT_EQ(v, std::vector<std::string>{"keep"});
         },
         "Err. QSerialize::Set(vector<string> *)"},
        {"vector<QValue>",
         [](QSerialize& r) {
             std::vector<QValue> v(1);
             r.Set(&v, "v");
             EXPECT_EQ(v.size(), 1u);
         },
         "Err. QSerialize::Set(vector<QValue> *)"},
        {"QBoolArray",
         [](QSerialize& r) {
             QBoolArray a;
             a.Resize(3);
             a.Set(1, true);
             r.Set(&a, "v");
             EXPECT_EQ(a.GetSize(), 3u);
             EXPECT_TRUE(a.Get(1));
         },
         "Err. QSerialize::Set(QBoolArray *"},
        {"string",
         [](QSerialize& r) {
             std::string t = "keep";
             r.Set(t, "v");
             EXPECT_EQ(t, "");
         },
         ""},
    };
    for (const HostileCase& c : cases) {
        QSerialize r;
        // Each case reloads, because reading a group consumes its words.
        ASSERT_TRUE(r.Load(Fixture("hostile_count.dat"), 0));
        ResetLog();
        r.Start("BAD");
        c.load(r);
        // Vectors of numbers and plain strings end up empty without a log. The other members keep
        // their contents and log an error.
        EXPECT_EQ(LastLog(), c.log) << c.what;
    }
}

// A reader may bound the strings it takes: one at the bound loads, a longer one is damage, named
// with the bound for the player, and ends the member as a short group does.
TEST_F(QSerializeTest, AStringOverItsReadersBoundIsDamage)
{
    struct Case {
        std::string text;
        bool loads;
    };
    const Case cases[] = {{"", true}, {"1234567", true}, {"12345678", true}, {"123456789", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QSerialize s;
        s.SetSaveMode(true);
        std::vector<std::string> texts = {c.text};
        s.Start("STR");
        s.Set(&texts, "t");
        s.End();
        ASSERT_TRUE(s.Save(Name("bound.dat"), false));

        QSerialize r;
        ASSERT_TRUE(r.Load(Name("bound.dat"), 0));
        ResetLog();
        std::vector<std::string> loaded = {"old"};
        r.Start("STR");
        // 8 bounds each string's length in bytes, not in words. "12345678" takes three words yet
        // loads, while one byte more marks the store damaged and leaves the vector as it was.
        r.Set(&loaded, "t", 8);
        r.End();
        EXPECT_EQ(r.IsDamaged(), !c.loads);
        if (c.loads) {
            EXPECT_EQ(loaded, texts);
            EXPECT_EQ(r.GetDamageReason(), "");
            EXPECT_EQ(LastLog(), "");
        } else {
            EXPECT_EQ(loaded, std::vector<std::string>{"old"});
            EXPECT_EQ(r.GetDamageReason(), "文字列が長すぎます(8 バイトまで)。");
            EXPECT_EQ(LastLog(), "Err. QSerialize::Set(vector<string> *)");
        }
    }
}

// Each fixture's group ends in the middle of a member. The RECT and the QValue stay as they were.
// The string vector takes "x" before running short, keeps "b" and "c", and is not resized.
TEST_F(QSerializeTest, ShortGroupsLeaveValuesAlone)
{
    {
        QSerialize r;
        ASSERT_TRUE(r.Load(Fixture("short_rect.dat"), 0));
        RECT rect{1, 2, 3, 4};
        r.Start("BAD");
        r.Set(rect, "r");
        EXPECT_EQ(rect.left, 1);
        EXPECT_EQ(rect.bottom, 4);
        EXPECT_EQ(LastLog(), "Err. QSerialize::Set(RECT &)");
    }
    {
        QSerialize r;
        ASSERT_TRUE(r.Load(Fixture("qvalue_no_number.dat"), 0));
        std::vector<QValue> values = {{123, "old"}};
        r.Start("BAD");
        r.Set(&values, "v");
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].number, 123);
        EXPECT_EQ(LastLog(), "Err. QSerialize::Set(vector<QValue> *)");
    }
    {
        QSerialize r;
        ASSERT_TRUE(r.Load(Fixture("string_runs_short.dat"), 0));
        std::vector<std::string> texts = {"a", "b", "c"};
        r.Start("BAD");
        r.Set(&texts, "v");
        EXPECT_EQ(texts, (std::vector<std::string>{"x", "b", "c"}));
        EXPECT_EQ(LastLog(), "Err. QSerialize::Set(vector<string> *)");
    }
}

// Every string takes at least two words (its count and one of text), every QValue four: a count
// of more elements than its group can hold, or than the reader's bound, is damage, refused before
// the elements are made (a dump's word of count could else make eight times its size in empty
// elements).
TEST_F(QSerializeTest, ACountItsGroupCannotHoldOrOverItsReadersBoundIsDamageNotAnAllocation)
{
    const std::uint32_t bad = QSerialize::TagWord("BAD");
    struct Case {
        const char* what;
        Words group;   // after the head: the count, then the elements
        void (*load)(QSerialize& r);
        const char* log;
    };
    const Case cases[] = {
        {"vector<string>: 3 elements in 4 words", {3, 1, 'x', 1, 'y'},
         [](QSerialize& r) {
             std::vector<std::string> v = {"keep"};
             r.Set(&v, "v");
             EXPECT_EQ(v, std::vector<std::string>{"keep"});
         },
         "Err. QSerialize::Set(vector<string> *)"},
        {"vector<string>: 2 elements over a bound of 1", {2, 1, 'x', 1, 'y'},
         [](QSerialize& r) {
             std::vector<std::string> v = {"keep"};
             // The fourth argument bounds the element count, here 1. The third, kNoStringBound,
             // leaves the string length free.
             r.Set(&v, "v", QSerialize::kNoStringBound, 1);
             EXPECT_EQ(v, std::vector<std::string>{"keep"});
         },
         "Err. QSerialize::Set(vector<string> *)"},
        {"vector<__int64>: 2 elements over a bound of 1", {2, 1, 0, 2, 0},
         [](QSerialize& r) {
             std::vector<std::int64_t> v = {5};
             // For int64 vectors the third argument is the element bound. Going over it empties
             // the vector, marks damage and logs nothing.
             r.Set(&v, "v", 1);
             EXPECT_TRUE(v.empty());
         },
         ""},
        // The writer gives every text a word at least: a text of none ends the member, before
        // a list of them (a word each) is read on.
        {"vector<string>: a text of no word", {2, 0, 1, 'y', 1, 'z'},
         [](QSerialize& r) {
             std::vector<std::string> v = {"keep"};
             r.Set(&v, "v");
             // The count resized the vector to two elements. The first text has no word, so
             // reading stops, and "keep" remains as the first element.
             EXPECT_EQ(v, (std::vector<std::string>{"keep", ""}));
         },
         "Err. QSerialize::Set(vector<string> *)"},
        {"vector<QValue>: 2 elements in 4 words", {2, 1, 'x', 1, 'y'},
         [](QSerialize& r) {
             std::vector<QValue> v = {{5, "keep"}};
             r.Set(&v, "v");
             ASSERT_EQ(v.size(), 1u);
             EXPECT_EQ(v[0].text, "keep");
         },
         "Err. QSerialize::Set(vector<QValue> *)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The head is one group, its length (tag + id + the case's words), the tag word and id 0.
        Words words = {1, static_cast<std::uint32_t>(2 + c.group.size()), bad, 0};
        words.insert(words.end(), c.group.begin(), c.group.end());
        QSerialize r;
        ASSERT_TRUE(r.Load(WriteWords("count.dat", words), 0));
        ResetLog();
        r.Start("BAD");
        c.load(r);
        EXPECT_EQ(LastLog(), c.log);
        EXPECT_TRUE(r.IsDamaged());
    }
}

// Start takes the first group, in store order, whose unread words begin with the tag and id: a
// repeated head is found again further on, a group closed with words left is found by what they
// begin with, and groups too short for a head are passed over yet kept: a one-word group leaves
// the store not read whole, and any of them makes it unfit to save. Rewound, a store reads again
// as it was loaded (or saved).
TEST_F(QSerializeTest, StartFindsTheFirstGroupHeadedSoAmongShortAndRepeatedOnes)
{
    const std::uint32_t a = QSerialize::TagWord("A"), c = QSerialize::TagWord("C");
    for (const std::uint32_t shortLength : {0u, 1u}) {
        SCOPED_TRACE(shortLength);
        // Groups: (C 0 A 0 4), empty, (A 0 1), (A 1 2), empty or (9), (A 0 3).
        Words words = {6, 5, 0, 3, 3, shortLength, 3, c, 0, a, 0, 4, a, 0, 1, a, 1, 2};
        if (shortLength == 1)
            words.push_back(9);
        words.insert(words.end(), {a, 0, 3});
        QSerialize r;
        ASSERT_TRUE(r.Load(WriteWords("heads.dat", words), 0));
        // The short groups cannot hold a head, so the loaded store is refused with Err2.
        EXPECT_FALSE(r.Save(Name("again.dat"), false));
        EXPECT_EQ(LastLog(), "Err2. QSerialize::Save(...)");
        EXPECT_TRUE(r.HasGroup("A", 1));
        const auto take = [&r](const char* tag, std::uint32_t id) {
            int value = 0;
            r.Start(tag, id);
            r.Set(value, "v");
            r.End();
            return value;
        };
        EXPECT_EQ(take("A", 0), 1);
        EXPECT_EQ(take("A", 1), 2);
        EXPECT_FALSE(r.HasGroup("A", 1));
        r.Start("C");
        r.End();
        EXPECT_EQ(take("A", 0), 4);
        EXPECT_EQ(take("A", 0), 3);
        EXPECT_FALSE(r.IsDamaged());
        EXPECT_EQ(r.IsReadWhole(), shortLength == 0);
        r.Start("A");
        EXPECT_EQ(LastLog(), "Err. QSerialize::Start(...) データ群(A:0)がありません.");
        // Rewound, the store reads as loaded again.
        r.Rewind();
        EXPECT_FALSE(r.IsDamaged());
        EXPECT_EQ(take("A", 0), 1);
        // After Rewind group one starts with C again, so the second A 0 skips it and reads 3.
        EXPECT_EQ(take("A", 0), 3);
        EXPECT_FALSE(r.HasGroup("A", 0));
    }
    // So does a store as saved, read in memory and rewound.
    QSerialize s;
    s.SetSaveMode(true);
    for (int value : {1, 2}) {
        s.Start("S", static_cast<std::uint32_t>(value));
        s.Set(value, "v");
        s.End();
    }
    // Leaving save mode reads the store just built in memory. Rewind at the end of each round lets
    // "S" 2 be found again.
    s.SetSaveMode(false);
    for (int round = 0; round < 2; ++round) {
        int value = 0;
        s.Start("S", 2);
        s.Set(value, "v");
        s.End();
        EXPECT_EQ(value, 2);
        EXPECT_FALSE(s.HasGroup("S", 2));
        EXPECT_TRUE(s.HasGroup("S", 1));
        s.Rewind();
    }
}

TEST_F(QSerializeTest, DumpsWhoseCountsRunPastTheFileLoadNothing)
{
    for (const char* fixture : {"group_count_past_end.dat", "lengths_past_end.dat", "three_bytes.dat"}) {
        QSerialize r;
        EXPECT_FALSE(r.Load(Fixture(fixture), 0)) << fixture;
        ResetLog();
        // A failed Load leaves nothing to start, so even "BAD" is absent.
        r.Start("BAD");  // the store is empty
        EXPECT_EQ(LastLog(), "Err. QSerialize::Start(...) データ群(BAD:0)がありません.") << fixture;
    }
}

// The array always has size rounded up to 32 in words, and bits past the size are zero. Cutting 32
// set bits to 5 leaves 0x1F, growing adds zero words, and Set past the size is ignored.
TEST(QBoolArray, ResizeKeepsTheWordInvariant)
{
    QBoolArray a;
    a.Resize(33);
    EXPECT_EQ(a.GetWords().size(), 2u);
    a.Set(32, true);
    EXPECT_EQ(a.GetWords()[1], 1u);
    EXPECT_FALSE(a.Get(33));
    a.Set(33, true);  // beyond the size: ignored
    EXPECT_EQ(a.GetWords()[1], 1u);

    QBoolArray full;
    full.Resize(32);
    for (std::uint32_t i = 0; i < 32; ++i)
        full.Set(i, true);
    full.Resize(32);
    EXPECT_EQ(full.GetWords(), Words{0xFFFFFFFFu});
    full.Resize(5);
    EXPECT_EQ(full.GetWords(), Words{0x1Fu});
    full.Resize(40);
    EXPECT_EQ(full.GetWords(), (Words{0x1Fu, 0}));
    full.Resize(0);
    EXPECT_TRUE(full.GetWords().empty());
    EXPECT_EQ(full.GetSize(), 0u);
}

TEST_F(QSerializeTest, TraceLinesGoToSaveDataText)
{
    // The trace file is written in the current folder, here the case's own.
    SetCurrentDirectoryPath(m_Engine);
    // The first trace line of the process empties the file.
    std::ofstream(m_Host / "SaveData.txt") << "old lines\n";
    ClearHostPathCache();
    QSerialize s;
    s.SetTrace(true);
    s.SetSaveMode(true);
    std::vector<int> v = {1, -2};
    std::vector<std::int64_t> fixed = {150000000, -50000000, 0};
    QBoolArray bits;
    bits.Resize(3);
    bits.Set(1, true);
    bool flag = false;
    s.Start("TRC", 4);
    s.Set(&v, "v");
    s.Set(&fixed, "f");
    s.Set(&bits, "b");
    s.Set(flag, "flag");
    s.End();
    ASSERT_TRUE(s.Save(Name("t.dat"), false));
    QSerialize r;
    r.SetTrace(true);
    ASSERT_TRUE(r.Load(Name("t.dat"), 0));
    std::ifstream in(m_Host / "SaveData.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // int64 values print in fixed point (150000000 as 1.5), and bits print as "o" or ".". Save
    // writes the "●" line and Load the "■" line, each followed by the group lengths. 15 is 2 head
    // words + 3 for the ints + 7 for the int64 values + 2 for the bits + 1 for the bool.
    EXPECT_EQ(text,
              "→→ TRC[4]\n"
              "vInt:v[2] 1, -2, \n"
              "vI64:f[3] 1.5, -0.5, 0, \n"
              "vBol:b[3] .o.\n"
              " Bol:flag false\n"
              "● " + Name("t.dat") + " ●\n"
              "<< 1 >>  15, \n"
              "\n■ " + Name("t.dat") + " ■\n"
              "<< 1 >>  15, \n");
}

TEST_F(QSerializeTest, EveryTraceLabelAsWritten)
{
    SetCurrentDirectoryPath(m_Engine);
    QSerialize s;
    s.SetTrace(true);
    // Clear starts the trace with a time-stamped line, which the regex below strips before
    // comparing.
    s.Clear();
    s.SetSaveMode(true);
    std::uint32_t dword = 4000000000u;
    std::uint32_t key = QSerialize::TagWord("#ab");
    int number = -7;
    std::string text = "表示";
    RECT rect{-1, 2, 30, 40};
    std::vector<std::string> strings{"a", ""};
    std::vector<QValue> values{{150000000, "n"}, {0, "\"t"}};
    const struct {
        std::function<void()> set;
        const char* line;
    } cases[] = {
        {[&] { s.Set(dword, "d"); }, " DWD:d 4000000000\n"},
        {[&] { s.SetVarName(key); }, "変数:#ab\n"},
        {[&] { s.Set(number, "i"); }, " Int:i -7\n"},
        {[&] { s.Set(text, "s"); }, " Str:s 表示\n"},
        {[&] { s.Set(rect, "r"); }, " Rct:r (-1,2)-(30,40)\n"},
        {[&] { s.Set(&strings, "vs"); }, "vStr:vs[2] a, , \n"},
        {[&] { s.Set(&values, "vv"); }, "vVal:vv[2] n:1.5, \"t:0, \n"},
    };
    std::string expected = "→→ LBL[0]\n";
    s.Start("LBL");
    for (const auto& c : cases) {
        c.set();
        expected += c.line;
    }
    s.End();
    std::ifstream in(m_Host / "SaveData.txt", std::ios::binary);
    const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The clear line carries the time of day.
    const std::regex clear(R"(\n\[\d\d:\d\d:\d\d\] : <<< Clear >>>\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(trace, match, clear)) << trace;
    // The clear line must open the trace; everything after it must be exactly the expected lines.
    EXPECT_EQ(match.position(0), 0);
    EXPECT_EQ(trace.substr(static_cast<std::size_t>(match.length(0))), expected);
}

TEST_F(QSerializeTest, WarningsAndErrorsOfEndAndLoadAsWritten)
{
    // A group that holds only its head.
    QSerialize empty;
    empty.SetSaveMode(true);
    empty.Start("NIL");
    empty.End();
    // The group ended with only its head, so there was nothing to save.
    EXPECT_EQ(LastLog(), "Warning. シリアライズでセーブデータがないのにセーブしようとしている.");

    SaveOneGroup("ONE", "e.dat");
    // The file opens, but it cannot be positioned (at a given offset) or read (for the offset
    // its first word holds).
    const struct {
        int offset;
        const char* error;
    } cases[] = {{4, "Err5. QSerialize::Load(...)"}, {-1, "Err6. QSerialize::Load(...)"}};
    for (const auto& c : cases) {
        // The fault lasts only for this case's scope, so each Load meets a fresh failing read of
        // e.dat.
        CScopedHostFileFault fault(Name("e.dat"), HostFileFault::Read, EIO);
        ResetLog();
        QSerialize r;
        EXPECT_FALSE(r.Load(Name("e.dat"), c.offset));
        EXPECT_EQ(LastLog(), c.error);
    }
}

TEST_F(QSerializeTest, CorruptedDumpsLoadWithoutOverrun)
{
    QSerialize s;
    s.SetSaveMode(true);
    std::vector<std::string> texts = {"one", "two"};
    std::vector<QValue> values = {{1, "a"}};
    std::vector<std::int64_t> longs = {5, 6};
    QBoolArray bits;
    bits.Resize(70);
    RECT rect{1, 2, 3, 4};
    std::string text = "text";
    s.Start("CRP");
    s.Set(&texts, "t");
    s.Set(&values, "v");
    s.Set(&longs, "l");
    s.Set(&bits, "b");
    s.Set(rect, "r");
    s.Set(text, "s");
    s.End();
    ASSERT_TRUE(s.Save(Name("good.dat"), false));
    std::ifstream in(m_Host / "good.dat", std::ios::binary);
    const SerialBytes good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::mt19937 random(5);
    // 300 rounds with a fixed seed each change 1 to 3 bytes, a quarter of them to 0xFF. A quarter
    // of the rounds also cut the file short. Dumps that fail to load are skipped; the rest must
    // read without overrunning.
    for (int round = 0; round < 300; ++round) {
        SerialBytes bad = good;
        for (int i = 0; i < 1 + static_cast<int>(random() % 3); ++i)
            bad[random() % bad.size()] = static_cast<std::uint8_t>(random() % 4 == 0 ? 0xFF : random());
        if (random() % 4 == 0)
            bad.resize(random() % bad.size());
        std::ofstream(m_Host / "bad.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
        QSerialize r;
        if (!r.Load(Name("bad.dat"), 0))
            continue;
        r.Start("CRP");
        r.Set(&texts, "t");
        r.Set(&values, "v");
        r.Set(&longs, "l");
        r.Set(&bits, "b");
        r.Set(rect, "r");
        r.Set(text, "s");
        r.End();
        // Every string costs at least one word of the file, so a vector with more strings than the
        // file has bytes would mean a count was trusted.
        EXPECT_LE(texts.size(), bad.size());
        // The array's words must still match its size after any damaged read.
        EXPECT_EQ(bits.GetWords().size(), QBoolArray::WordsFor(bits.GetSize()));
    }
}

}  // namespace
