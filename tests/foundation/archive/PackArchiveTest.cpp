#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/archive/LzssEncoder.h"
#include "foundation/archive/PackArchive.h"
#include "foundation/files/DataFile.h"
#include "foundation/log/ErrorLog.h"
#include "platform/fs/HostPath.h"
#include "platform/runtime/EndAskStride.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "support/ScopedThreadEndCheck.h"

#include <cerrno>
#include <time.h>

namespace {

namespace fs = std::filesystem;
using PackBytes = std::vector<std::uint8_t>;

struct Entry {
    std::string name;
    PackBytes stored;
    std::uint32_t unpackedSize;  // equal to stored.size() for a raw member
};

void PutLe32(PackBytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An archive of the layout named by magic, members' data after the table in entry order.
PackBytes MakeArchive(const std::string& magic, const std::vector<Entry>& entries)
{
    const bool old = magic == "quorpack";
    const std::size_t nameSize = magic == "quorpkDx" ? 256 : 32;
    const std::size_t entrySize = nameSize + (old ? 8 : 12);
    PackBytes out(magic.begin(), magic.end());
    PutLe32(out, static_cast<std::uint32_t>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(12 + entries.size() * entrySize);
    for (const Entry& e : entries) {
        PackBytes name(nameSize, 0);
        std::copy(e.name.begin(), e.name.end(), name.begin());
        out.insert(out.end(), name.begin(), name.end());
        PutLe32(out, offset);
        PutLe32(out, e.unpackedSize);
        if (!old)
            PutLe32(out, static_cast<std::uint32_t>(e.stored.size()));
        offset += static_cast<std::uint32_t>(e.stored.size());
    }
    for (const Entry& e : entries)
        out.insert(out.end(), e.stored.begin(), e.stored.end());
    return out;
}

double Seconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

PackBytes TextBytes(const std::string& s) { return PackBytes(s.begin(), s.end()); }
Entry Raw(const std::string& name, const std::string& content)
{
    return {name, TextBytes(content), static_cast<std::uint32_t>(content.size())};
}

class PackArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qls-pack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Host = pattern;
        ASSERT_TRUE(HostToEnginePath(m_Host.string(), m_Engine));
        fs::create_directories(m_Host / "game" / "data" / "pics");
    }
    void TearDown() override { fs::remove_all(m_Host); }

    void WriteFile(const fs::path& relative, const PackBytes& bytes)
    {
        std::ofstream(m_Host / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ClearHostPathCache();
    }
    void CopyFixture(const std::string& fixture, const fs::path& relative)
    {
        fs::copy_file(fs::path(QLS_TEST_FIXTURES) / fixture, m_Host / relative,
                      fs::copy_options::overwrite_existing);
        ClearHostPathCache();
    }
    // The engine name of a file below the temporary folder ("\" separators).
    std::string Name(const std::string& relative) { return m_Engine + "\\" + relative; }

    // Finds and reads a member; "" with found false when absent.
    std::string ReadMember(const std::string& relative, bool& found, int* result = nullptr)
    {
        PackArchiveMember member;
        found = FindPackArchiveMember(Name(relative), member);
        if (!found)
            return "";
        // Nothing is sized from a damaged member.
        std::string image(member.damaged ? 0 : member.unpackedSize, '\x7F');
        const int r = ReadPackArchiveMember(member, reinterpret_cast<std::uint8_t*>(image.data()));
        if (result)
            *result = r;
        EXPECT_FALSE(member.archive);
        return image;
    }
    std::string ReadMember(const std::string& relative)
    {
        bool found = false;
        return ReadMember(relative, found);
    }

    fs::path m_Host;
    std::string m_Engine;
};

TEST_F(PackArchiveTest, WalksUpInnermostFolderFirstAndNotAtTheRoot)
{
    WriteFile("game.dat", MakeArchive("quorpkDx", {Raw("data\\pics\\a.bmp", "outer")}));
    EXPECT_EQ(ReadMember("game\\data\\pics\\a.bmp"), "outer");  // two folders up

    WriteFile("game/data.dat", MakeArchive("quorpkDx", {Raw("pics\\a.bmp", "middle")}));
    EXPECT_EQ(ReadMember("game\\data\\pics\\a.bmp"), "middle");

    WriteFile("game/data/pics.dat", MakeArchive("quorpkDx", {Raw("a.bmp", "inner")}));
    EXPECT_EQ(ReadMember("game\\data\\pics\\a.bmp"), "inner");

    // A name directly below the root has no folder to try.
    bool found = true;
    PackArchiveMember member;
    EXPECT_FALSE(FindPackArchiveMember("Z:\\a.bmp", member));
    ReadMember("game\\data\\pics\\missing.bmp", found);
    EXPECT_FALSE(found);
}

TEST_F(PackArchiveTest, MatchesNamesWithoutRegardToCase)
{
    // The archive's own name differs in case on disk too.
    WriteFile("game/DATA.DAT", MakeArchive("quorpkEx", {Raw("BG\\Title.BMP", "title"), Raw("bg/slash.bmp", "x"),
                                                         Raw("\x82\xA0\\Ab.txt", "kana")}));
    bool found = false;
    EXPECT_EQ(ReadMember("game\\data\\bg\\title.bmp"), "title");
    EXPECT_EQ(ReadMember("game\\Data\\BG\\TITLE.bmp"), "title");
    EXPECT_EQ(ReadMember("game\\data\\\x82\xA0\\aB.TXT"), "kana");
    ReadMember("game\\data\\bg\\slash.bmp", found);  // "/" in an entry never matches
    EXPECT_FALSE(found);
}

TEST_F(PackArchiveTest, ReadsEachLayoutRawAndPacked)
{
    const PackBytes abcStream = {0x07, 'a', 'b', 'c'};
    struct Case {
        const char* magic;
        std::vector<Entry> entries;
        const char* member;
        std::string expected;
        bool packed;
    };
    const Case cases[] = {
        {"quorpack", {Raw("one.txt", "first"), Raw("two.txt", "second")}, "two.txt", "second", false},
        {"quorpkEx", {Raw("raw.txt", "plain"), {"lz.txt", abcStream, 3}}, "lz.txt", "abc", true},
        {"quorpkDx", {Raw("raw.txt", "plain"), {"lz.txt", abcStream, 3}}, "lz.txt", "abc", true},
        {"quorpkDx", {Raw("raw.txt", "plain")}, "raw.txt", "plain", false},
        // Equal sizes are raw even when the bytes look like a stream.
        {"quorpkDx", {{"look.txt", abcStream, 4}}, "look.txt", "\x07" "abc", false},
        // The first of two equal names wins.
        {"quorpkEx", {Raw("twice.txt", "one"), Raw("TWICE.txt", "two")}, "twice.txt", "one", false},
    };
    for (const Case& c : cases) {
        WriteFile("game/data.dat", MakeArchive(c.magic, c.entries));
        PackArchiveMember member;
        ASSERT_TRUE(FindPackArchiveMember(Name(std::string("game\\data\\") + c.member), member)) << c.magic;
        EXPECT_EQ(member.packed, c.packed) << c.magic << " " << c.member;
        std::string image(member.unpackedSize, '\0');
        EXPECT_EQ(ReadPackArchiveMember(member, reinterpret_cast<std::uint8_t*>(image.data())), 0);
        EXPECT_EQ(image, c.expected) << c.magic << " " << c.member;
    }
}

TEST_F(PackArchiveTest, DiskFileOfArchiveNameThatIsNoArchiveIsPassedOver)
{
    WriteFile("game.dat", MakeArchive("quorpkDx", {Raw("data\\a.txt", "outer")}));
    CopyFixture("not_archive.dat", "game/data.dat");
    EXPECT_EQ(ReadMember("game\\data\\a.txt"), "outer");
}

TEST_F(PackArchiveTest, LongTablesAreSearchedToTheLastWholeEntry)
{
    // 600 entries of 268 bytes: the table is read in more than one block.
    std::vector<Entry> entries;
    for (int i = 0; i < 600; ++i)
        entries.push_back(Raw('m' + std::to_string(i) + ".txt", std::to_string(i)));
    PackBytes archive = MakeArchive("quorpkDx", entries);
    WriteFile("game/data.dat", archive);
    for (int i : {0, 243, 244, 245, 487, 488, 599})
        EXPECT_EQ(ReadMember("game\\data\\M" + std::to_string(i) + ".TXT"), std::to_string(i)) << i;
    bool found = true;
    ReadMember("game\\data\\m600.txt", found);
    EXPECT_FALSE(found);

    // Cut inside entry 400: the entries before it are still found, it and the rest are not.
    archive.resize(12 + 400 * 268 + 100);
    WriteFile("game/data.dat", archive);
    for (int i : {0, 300, 399, 400, 599}) {
        PackArchiveMember member;
        EXPECT_EQ(FindPackArchiveMember(Name("game\\data\\m" + std::to_string(i) + ".txt"), member), i < 400) << i;
    }
}

TEST_F(PackArchiveTest, DamagedArchives)
{
    struct Case {
        const char* fixture;
        std::string member;
        bool found;
        std::string expected;   // the image, when the read gives 0
        bool logged;  // one engine-log line names the member
        int result = 0;
    };
    // A name filling its 32-byte field without a terminating 0.
    const std::string kFullField = std::string(28, 'n') + ".txt";
    const Case cases[] = {
        // A raw member of 10 bytes with 4 in the archive, a stream of 4 bytes claiming 4 GiB.
        {"short_member.dat", "a.txt", true, "", true, 4},
        {"hostile_size.dat", "a.txt", true, "", true, 4},
        // A stream whose stored bytes run past the archive's end.
        {"cut_stream.dat", "a.txt", true, "", true, 4},
        {"truncated_table.dat", "first.txt", true, "", false},
        {"truncated_table.dat", "second.txt", false, "", false},
        {"unterminated_name.dat", kFullField, true, "ok", false},
        {"unterminated_name.dat", kFullField + "2", false, "", false},
    };
    for (const Case& c : cases) {
        CopyFixture(c.fixture, "game/data.dat");
        g_ErrorLog.Write("");
        bool found = false;
        int result = -1;
        const std::string image = ReadMember("game\\data\\" + c.member, found, &result);
        EXPECT_EQ(found, c.found) << c.fixture << " " << c.member;
        if (c.found) {
            EXPECT_EQ(result, c.result) << c.fixture;
            if (c.result == 0) {
                EXPECT_EQ(image, c.expected) << c.fixture;
            }
        }
        const std::string logged = g_ErrorLog.GetLastMessage();
        EXPECT_EQ(!logged.empty(), c.logged) << c.fixture << ": " << logged;
        if (c.logged) {
            EXPECT_NE(logged.find(c.member), std::string::npos) << logged;
        }
    }
}

TEST_F(PackArchiveTest, ClaimsBeyondTheArchivesBytesFailTheReadBeforeAnythingIsAllocated)
{
    struct Case {
        const char* fixture;
        const char* what;
    };
    const Case cases[] = {
        {"claims_4gib.dat", "16 stored bytes claiming 0x7FFFFFFF stored and 0xFFFFFFF0 unpacked"},
        {"raw_claims_1gib.dat", "a raw member of 1 GiB with 16 bytes present"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyFixture(c.fixture, "game/data.dat");
        g_ErrorLog.Write("");
        CDataFile file;
        EXPECT_EQ(file.Read(Name("game\\data\\a.txt")), 4);
        EXPECT_EQ(file.GetMemory(), nullptr);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(),
                  "Err. アーカイブ " + Name("game\\data.dat") + " のファイル a.txt のサイズが不正.");
        // Still there for Exists: the member is found, only its bytes are refused.
        EXPECT_EQ(file.Exists(Name("game\\data\\a.txt")), 0);
    }
    // At the limit: 17 bytes of stream may claim 288 bytes (and fail only when they decode),
    // one more is refused before anything is allocated.
    PackBytes stream(17, 0);
    WriteFile("game/data.dat", MakeArchive("quorpkEx", {{"ok.txt", stream, 288}, {"no.txt", stream, 289}}));
    PackArchiveMember member;
    ASSERT_TRUE(FindPackArchiveMember(Name("game\\data\\ok.txt"), member));
    EXPECT_FALSE(member.damaged);
    ASSERT_TRUE(FindPackArchiveMember(Name("game\\data\\no.txt"), member));
    EXPECT_TRUE(member.damaged);
    CDataFile file;
    EXPECT_EQ(file.Read(Name("game\\data\\no.txt")), 4);
}

TEST_F(PackArchiveTest, AMemberThatDoesNotUnpackToExactlyItsSizeFailsTheRead)
{
    // What an entry says must be what its bytes give: a member cut or spoilt after packing
    // fails where it is read, never reaches its reader as a shorter or padded file.
    const std::string text = "@CWT 1000\r\n@CED\r\n";
    const PackBytes packed = [&] {
        PackBytes stream;
        for (std::size_t at = 0; at < text.size(); at += 8) {
            stream.push_back(0xFF);
            stream.insert(stream.end(), text.begin() + at, text.begin() + std::min(at + 8, text.size()));
        }
        return stream;
    }();
    PackBytes leftOver = packed;
    leftOver.push_back('!');
    PackBytes runsOut(packed.begin(), packed.end() - 1);
    struct Case {
        const char* what;
        Entry entry;
        std::size_t archiveCut;  // bytes cut off the archive's end
        int result;
        std::string expected;    // the content when read
    };
    const Case cases[] = {
        {"a stream of its size", {"a.txt", packed, static_cast<std::uint32_t>(text.size())}, 0, 0, text},
        {"a raw member", Raw("a.txt", text), 0, 0, text},
        {"zero bytes claimed, 17 stored", {"a.txt", PackBytes(17, 'x'), 0}, 0, 4, ""},
        {"stream bytes left over", {"a.txt", leftOver, static_cast<std::uint32_t>(text.size())}, 0, 4, ""},
        {"a stream that runs out", {"a.txt", runsOut, static_cast<std::uint32_t>(text.size())}, 0, 4, ""},
        {"a stream past the archive's end", {"a.txt", packed, static_cast<std::uint32_t>(text.size())}, 1, 4, ""},
        {"a raw member past the archive's end", Raw("a.txt", text), 1, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackBytes archive = MakeArchive("quorpkDx", {c.entry});
        archive.resize(archive.size() - c.archiveCut);
        WriteFile("game/data.dat", archive);
        g_ErrorLog.Write("");
        CDataFile file;
        EXPECT_EQ(file.Read(Name("game\\data\\a.txt")), c.result);
        if (c.result == 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetMemory()), file.GetSize()), c.expected);
            EXPECT_EQ(g_ErrorLog.GetLastMessage(), "");
        } else {
            EXPECT_EQ(file.GetMemory(), nullptr);
            EXPECT_NE(g_ErrorLog.GetLastMessage().find("a.txt"), std::string::npos) << g_ErrorLog.GetLastMessage();
        }
    }
}

TEST_F(PackArchiveTest, ARawMemberCutAfterItWasFoundFailsTheRead)
{
    // The archive shrinks between the lookup, which saw all the stored bytes, and the read:
    // the read comes back short and must fail, not pass with an unread tail.
    const PackBytes archive = MakeArchive("quorpkDx", {Raw("a.txt", "@CWT 1000\r\n@CED\r\n")});
    WriteFile("game/data.dat", archive);
    PackArchiveMember member;
    ASSERT_TRUE(FindPackArchiveMember(Name("game\\data\\a.txt"), member));
    ASSERT_FALSE(member.damaged);
    fs::resize_file(m_Host / "game" / "data.dat", archive.size() - 1);
    g_ErrorLog.Write("");
    std::string image(member.unpackedSize, '\0');
    EXPECT_EQ(ReadPackArchiveMember(member, reinterpret_cast<std::uint8_t*>(image.data())), 4);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "Err. アーカイブ " + Name("game\\data.dat") +
                                               " のファイル a.txt は途中で切れているか、壊れています.");
}

TEST_F(PackArchiveTest, AReadThatAnswersAnEndStopsBetweenBlocksAndIsNoDamagedMember)
{
    // Members of three strides and a bit: a raw one read in blocks, and one packed into a
    // stream of references to the zero ring, whose bytes come in one block and whose unpacking
    // looks every stride.
    const std::size_t size = kEndAskStrideBytes * 3 + 1000;
    const std::size_t groups = size / 144;
    PackBytes stream;
    for (std::size_t i = 0; i < groups; ++i) {
        stream.push_back(0x00);
        for (int item = 0; item < 8; ++item)
            stream.insert(stream.end(), {0x00, 0x0F});
    }
    WriteFile("game/data.dat",
              MakeArchive("quorpkEx", {{"raw.bin", PackBytes(size, 'r'), static_cast<std::uint32_t>(size)},
                                       {"packed.bin", stream, static_cast<std::uint32_t>(groups * 144)}}));
    const struct {
        const char* member;
        bool answering;
        int endFromLook;  // 0: never ending
        int result;
        int looks;
    } cases[] = {
        {"raw.bin", true, 0, 0, 3},     // before its memory, then before each block after the first
        {"raw.bin", true, 1, 4, 1},
        {"raw.bin", true, 2, 4, 2},
        {"packed.bin", true, 0, 0, 4},  // before its memory, then after each stride unpacked
        {"packed.bin", true, 2, 4, 2},
        {"packed.bin", false, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + (c.answering ? " answering" : "") + ", end from look " +
                     std::to_string(c.endFromLook));
        g_ErrorLog.Write("");
        CScopedThreadEndCheck check(c.endFromLook);
        CDataFile file;
        file.SetEndAnswering(c.answering);
        errno = 0;
        const int result = file.Read(Name(std::string("game\\data\\") + c.member));
        const int readErrno = errno;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(check.Looks(), c.looks);
        // A stopped read is told as a stopped disk read is, never as a damaged member.
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "");
        if (c.result == 4) {
            EXPECT_EQ(readErrno, EINTR);
            EXPECT_EQ(file.GetMemory(), nullptr);
        } else {
            ASSERT_NE(file.GetMemory(), nullptr);
            const std::uint8_t expected = std::string(c.member) == "raw.bin" ? 'r' : 0;
            EXPECT_EQ(file.GetMemory()[0], expected);
            EXPECT_EQ(file.GetMemory()[file.GetSize() - 1], expected);
        }
    }
}

TEST_F(PackArchiveTest, AnArchiveCutWhileItsMemberIsReadFailsAtOnceAsADamagedMember)
{
    // Members of three strides and a bit, read a stride at a time: a raw one, and a stream of
    // literals (a flag byte of 0xFF, then eight bytes). Another program cuts the archive at the
    // look before the second block, which then comes back short and ends the read. A read that
    // went on would find nothing more forever, looking at each turn: it is stopped at look 100.
    const std::size_t groups = (kEndAskStrideBytes * 3 + 1000) / 9;
    PackBytes literals;
    for (std::size_t i = 0; i < groups; ++i) {
        literals.push_back(0xFF);
        literals.insert(literals.end(), 8, 'p');
    }
    const PackBytes raw(kEndAskStrideBytes * 3 + 1000, 'r');
    const struct {
        const char* member;
        Entry entry;
    } cases[] = {
        {"raw.bin", {"raw.bin", raw, static_cast<std::uint32_t>(raw.size())}},
        {"packed.bin", {"packed.bin", literals, static_cast<std::uint32_t>(groups * 8)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const PackBytes archive = MakeArchive("quorpkDx", {c.entry});
        WriteFile("game/data.dat", archive);
        const std::uintmax_t cut = archive.size() - c.entry.stored.size() + kEndAskStrideBytes + 1000;
        int looks = 0;
        auto previous = SetThreadEndCheck([&] {
            if (++looks == 2)
                fs::resize_file(m_Host / "game" / "data.dat", cut);
            return looks >= 100;
        });
        g_ErrorLog.Write("");
        CDataFile file;
        file.SetEndAnswering(true);
        const double start = Seconds();
        const int result = file.Read(Name(std::string("game\\data\\") + c.member));
        const double seconds = Seconds() - start;
        SetThreadEndCheck(std::move(previous));
        EXPECT_EQ(result, 4);
        EXPECT_EQ(looks, 2) << "read on past the short block";
        // 10 to 45 ms here; the bound only tells a read that returns from one that hangs on.
        EXPECT_LT(seconds, 30.0);
        EXPECT_EQ(file.GetMemory(), nullptr);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "Err. アーカイブ " + Name("game\\data.dat") + " のファイル " + c.member +
                                                   " は途中で切れているか、壊れています.");
    }
}

TEST_F(PackArchiveTest, MembersOfThePackersEncoderReadWhole)
{
    // Long enough for every kind of item, references far back included.
    std::string text;
    std::mt19937 random(3);
    while (text.size() < 100000)
        text += "line " + std::to_string(random() % 500) + (random() % 7 ? ", again\r\n" : "\r\n");
    CLzssEncoder encoder;
    std::unique_ptr<std::uint8_t[]> stream;
    std::uint32_t count = 0;
    ASSERT_EQ(encoder.LzssEncode(reinterpret_cast<const std::uint8_t*>(text.data()), stream,
                                 static_cast<std::uint32_t>(text.size()), count, true),
              0);
    WriteFile("game/data.dat", MakeArchive("quorpkDx", {{"big.txt", PackBytes(stream.get(), stream.get() + count),
                                                         static_cast<std::uint32_t>(text.size())}}));
    CDataFile file;
    ASSERT_EQ(file.Read(Name("game\\data\\big.txt")), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetMemory()), file.GetSize()), text);
}

TEST_F(PackArchiveTest, CorruptedArchivesAreReadWithoutOverrun)
{
    const PackBytes good = MakeArchive("quorpkEx", {Raw("a.txt", "plain text"), {"b.txt", {0x01, 'x', 0xEE, 0xFE}, 18}});
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        PackBytes bad = good;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            bad[random() % bad.size()] = static_cast<std::uint8_t>(random());
        if (random() % 3 == 0)
            bad.resize(random() % bad.size());
        WriteFile("game/data.dat", bad);
        for (const char* name : {"game\\data\\a.txt", "game\\data\\b.txt"}) {
            PackArchiveMember member;
            if (!FindPackArchiveMember(Name(name), member))
                continue;
            // What a damaged member claims is never allocated; the rest fits the archive.
            if (member.damaged) {
                EXPECT_EQ(ReadPackArchiveMember(member, nullptr), 4);
                continue;
            }
            EXPECT_LE(member.unpackedSize, 144 + bad.size() / 17 * 144);
            PackBytes image(member.unpackedSize);
            const int result = ReadPackArchiveMember(member, image.data());
            EXPECT_TRUE(result == 0 || result == 4) << result;
        }
    }
}

}  // namespace
