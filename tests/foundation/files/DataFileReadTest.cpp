// Reading whole files, memory names and the line, quoted-string and data readers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "foundation/files/DataFile.h"
#include "foundation/files/LentMemory.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "support/ScopedThreadEndCheck.h"

namespace {

std::vector<std::string> AllLines(CDataFile& file)
{
    std::vector<std::string> lines;
    std::string line;
    int result;
    while ((result = file.ReadLine(line)) == 0)
        lines.push_back(line);
    EXPECT_EQ(result, 1);
    return lines;
}

using FileLines = std::vector<std::string>;

TEST(DataFileLines, LineEndsFollowTheFilesConvention)
{
    struct Case {
        const char* fixture;
        FileLines lines;
    };
    const Case cases[] = {
        {"crlf_lines.txt", {"abc", "def"}},
        {"lf_lines.txt", {"abc", "def", "", "last"}},  // no CR LF anywhere: LF ends lines
        {"crlf_with_lone_bytes.txt", {"a\rb\nc", "d"}},  // CR LF present: lone bytes are data
    };
    for (const auto& c : cases) {
        CDataFile file;
        ASSERT_EQ(file.Read(Fixture(c.fixture)), 0) << c.fixture;
        EXPECT_EQ(AllLines(file), c.lines) << c.fixture;
        // The buffer reader agrees.
        file.Rewind();
        char buffer[64];
        for (const auto& expected : c.lines) {
            ASSERT_EQ(file.ReadLine(buffer, sizeof buffer), 0);
            EXPECT_EQ(std::string(buffer), expected);
        }
        EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), 1);
        EXPECT_EQ(file.GetReadOffset(), file.GetSize());  // never beyond the image
    }
}

TEST(DataFileLines, LinesKeepEveryByteWithTheirLength)
{
    CDataFile file;
    ASSERT_EQ(file.Read(Fixture("nul_inside.txt")), 0);
    EXPECT_EQ(AllLines(file), (FileLines{std::string("a\0b", 3), "c"}));
}

TEST(DataFileLines, LongLineIsReadInPiecesThroughASmallBuffer)
{
    std::string content = std::string(300, 'x') + "\r\nnext";
    CLentMemoryBlock block(content.data(), content.size());
    CDataFile file;
    ASSERT_EQ(file.Read(block.GetName()), 0);
    char buffer[256];
    ASSERT_EQ(file.ReadLine(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::strlen(buffer), 255u);
    ASSERT_EQ(file.ReadLine(buffer, sizeof buffer), 0);  // the rest of the same line
    EXPECT_EQ(std::string(buffer), std::string(45, 'x'));
    ASSERT_EQ(file.ReadLine(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "next");
    char one[1];
    EXPECT_EQ(file.ReadLine(one, 1), 1);
}

TEST(DataFileLines, ReadersAnswerBeforeAnythingWasRead)
{
    CDataFile file;
    std::string line;
    char buffer[8];
    EXPECT_EQ(file.ReadLine(line), 3);
    EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), 3);
    EXPECT_EQ(file.ReadData(buffer, 1), 2);
    EXPECT_EQ(file.ReadQuotedString(buffer, sizeof buffer), 1);
    EXPECT_EQ(file.GetMemory(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
}

TEST(DataFileQuoted, QuotedStringsAcrossLines)
{
    CDataFile file;
    ASSERT_EQ(file.Read(Fixture("quoted.txt")), 0);
    char out[300];
    ASSERT_EQ(file.ReadQuotedString(out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "one\ntwo");
    ASSERT_EQ(file.ReadQuotedString(out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "single");
    EXPECT_EQ(file.ReadQuotedString(out, sizeof out), 1);  // "END"
    EXPECT_EQ(file.ReadQuotedString(out, sizeof out), 1);  // end of data
}

TEST(DataFileQuoted, BadInputStaysInsideTheBuffers)
{
    char out[300];
    {
        CDataFile file;  // never closed: runs out of lines
        ASSERT_EQ(file.Read(Fixture("unclosed_quote.txt")), 0);
        EXPECT_EQ(file.ReadQuotedString(out, sizeof out), 1);
    }
    {
        CDataFile file;  // an empty first line has no opening quote to drop
        ASSERT_EQ(file.Read(Fixture("quoted_empty_first.txt")), 0);
        ASSERT_EQ(file.ReadQuotedString(out, sizeof out), 0);
        EXPECT_EQ(std::string(out), "\n\"after empty");
    }
    {
        CDataFile file;  // an output buffer far under 256 bytes is cut, not overrun
        ASSERT_EQ(file.Read(Fixture("quoted.txt")), 0);
        char small[4];
        ASSERT_EQ(file.ReadQuotedString(small, sizeof small), 0);
        EXPECT_EQ(std::string(small), "one");
    }
    {
        std::string content = "\"" + std::string(400, 'q') + "\"";  // over one line buffer
        CLentMemoryBlock block(content.data(), content.size());
        CDataFile file;
        ASSERT_EQ(file.Read(block.GetName()), 0);
        EXPECT_EQ(file.ReadQuotedString(out, sizeof out), 1);
    }
}

TEST(DataFileData, ReadDataNeverPassesTheEnd)
{
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    CLentMemoryBlock block(bytes, sizeof bytes);
    CDataFile file;
    ASSERT_EQ(file.Read(block.GetName()), 0);
    std::uint8_t out[8] = {};
    ASSERT_EQ(file.ReadData(out, 4), 0);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(file.ReadData(out, 3), 1);  // only 2 left
    ASSERT_EQ(file.ReadData(out, 2), 0);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(file.ReadData(out, 1), 1);
}

TEST(DataFileMemory, MemoryNamesNeedALentBlock)
{
    std::vector<std::uint8_t> block(256);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i);
    std::string name = MakeMemoryName(block.data(), block.size());
    CDataFile file;
    EXPECT_EQ(file.Read(name), 1);  // parses, but nothing was lent there
    EXPECT_EQ(file.GetMemory(), nullptr);
    {
        CLentMemoryBlock lent(block.data(), block.size());
        ASSERT_EQ(lent.GetName(), name);
        ASSERT_EQ(file.Read(name), 0);
        EXPECT_EQ(file.GetMemory(), block.data());  // borrowed, not copied
        EXPECT_EQ(file.GetSize(), 256u);
        EXPECT_EQ(file.Read(MakeMemoryName(block.data(), 16)), 0);  // a smaller size is fine
        EXPECT_EQ(file.Read(MakeMemoryName(block.data(), 257)), 1);  // more than lent
        EXPECT_EQ(file.Read(MakeMemoryName(block.data() + 1, 8)), 1);  // not a block start
    }
    EXPECT_EQ(file.Read(name), 1);  // returned
    for (const char* bad : {"!12ab0", "!", "!zz,10", "!12ab0;100"}) {
        EXPECT_EQ(file.Read(bad), 6) << bad;
        EXPECT_EQ(file.GetMemory(), nullptr);
        EXPECT_EQ(file.GetName(), bad);
    }
}

class DataFileDisk : public ScratchFolderTest {};

TEST_F(DataFileDisk, ReadResultsAndTheTerminatingZero)
{
    CDataFile file;
    ASSERT_EQ(file.Read(Fixture("empty.txt")), 0);
    EXPECT_EQ(file.GetSize(), 0u);
    ASSERT_NE(file.GetMemory(), nullptr);
    EXPECT_EQ(file.GetMemory()[0], 0);
    std::string line;
    EXPECT_EQ(file.ReadLine(line), 1);

    ASSERT_EQ(file.Read(Fixture("MIXED.txt")), 0);  // found whatever the case
    EXPECT_EQ(file.GetMemory()[file.GetSize()], 0);
    EXPECT_EQ(file.GetSuffix(), "txt");
    EXPECT_EQ(file.GetPureFileName(), "MIXED.txt");

    EXPECT_EQ(file.Read("no_such_file.txt"), 1);
    EXPECT_EQ(file.GetName(), "no_such_file.txt");
    EXPECT_EQ(file.GetMemory(), nullptr);
    ASSERT_EQ(file.Read(Fixture("crlf_lines.txt")), 0);
    EXPECT_EQ(file.Read(""), -1);
    EXPECT_NE(file.GetMemory(), nullptr);  // -1 leaves the object untouched
}

TEST_F(DataFileDisk, FourGigabyteFileIsRefusedBeforeAllocating)
{
    int fd = ::open((m_Dir + "/huge.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 0x100000000LL), 0);  // sparse
    ::close(fd);
    CDataFile file;
    EXPECT_EQ(file.Read("huge.bin"), 3);
    EXPECT_EQ(file.GetMemory(), nullptr);
}

TEST_F(DataFileDisk, AReadThatAnswersAnEndStopsBeforeItsMemoryOrBetweenBlocks)
{
    // Two and a half blocks, and one smaller than a block.
    const std::size_t bigSize = CDataFile::kEndAskBlock * 5 / 2;
    int fd = ::open((m_Dir + "/big.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bigSize)), 0);  // sparse
    ::close(fd);
    Put("small.bin", "abc");
    const struct {
        const char* name;
        bool answering;
        int endFromLook;  // the first look that finds the end asked; 0: none does
        int result;
        int looks;        // how often the thread's check was asked
    } cases[] = {
        {"big.bin", false, 1, 0, 0},   // a plain read never looks
        {"big.bin", true, 0, 0, 3},    // before taking memory, and between each two blocks
        {"big.bin", true, 1, 4, 1},    // stops before taking memory
        {"big.bin", true, 2, 4, 2},    // stops after its first block
        {"small.bin", true, 1, 0, 0},  // one block: read whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.answering ? " answering" : "") + ", end from look " +
                     std::to_string(c.endFromLook));
        CScopedThreadEndCheck check(c.endFromLook);
        CDataFile file;
        file.SetEndAnswering(c.answering);
        errno = 0;
        const int result = file.Read(c.name);
        const int readErrno = errno;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(check.Looks(), c.looks);
        if (c.result == 4) {
            EXPECT_EQ(readErrno, EINTR);
            EXPECT_EQ(file.GetMemory(), nullptr);
        } else {
            EXPECT_EQ(file.GetSize(), std::string(c.name) == "big.bin" ? bigSize : 3u);
        }
    }
}

// A file that shrinks while it is read in blocks ends the read at its short block: the read does
// not wait for more that never comes (until the play ends). The end is asked from the third look
// on, so a read that went on looking would stop there with 4 instead of hanging.
TEST_F(DataFileDisk, AFileThatShrinksWhileItIsReadInBlocksEndsAtItsShortBlock)
{
    const std::size_t block = CDataFile::kEndAskBlock;
    const std::string host = m_Dir + "/shrinking.bin";
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(block * 5 / 2)), 0);  // sparse
    ::close(fd);
    int looks = 0;
    std::function<bool()> previous = SetThreadEndCheck([&] {
        // Look 1 comes before the memory is taken, look 2 after the first block.
        if (++looks == 2) {
            EXPECT_EQ(::truncate(host.c_str(), static_cast<off_t>(block * 3 / 2)), 0);
        }
        return looks >= 3;
    });
    CDataFile file;
    file.SetEndAnswering(true);
    const int result = file.Read("shrinking.bin");
    SetThreadEndCheck(std::move(previous));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(file.GetSize(), block * 5 / 2) << "the size measured, the rest zeros";
}

TEST_F(DataFileDisk, SharedContentOutlivesTheFileAndALentBlockIsCopied)
{
    // Work on another thread may read a file's bytes after the file object is gone.
    Put("s.txt", "shared bytes");
    std::shared_ptr<const std::uint8_t> shared;
    {
        CDataFile file;
        ASSERT_EQ(file.Read("s.txt"), 0);
        shared = file.ShareMemory();
        EXPECT_EQ(shared.get(), file.GetMemory());  // the same bytes, not a copy
        EXPECT_EQ(file.ShareMemory().get(), shared.get());
        file.Close();
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shared.get()), 13), std::string("shared bytes\0", 13));
    // A lent block may be taken back by its lender: its content is copied.
    std::string lent = "lent";
    std::shared_ptr<const std::uint8_t> copy;
    {
        CLentMemoryBlock block(lent.data(), lent.size());
        CDataFile file;
        ASSERT_EQ(file.Read(block.GetName()), 0);
        copy = file.ShareMemory();
        EXPECT_NE(copy.get(), file.GetMemory());
    }
    lent = "gone";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.get()), 4), "lent");
    CDataFile none;
    EXPECT_EQ(none.ShareMemory(), nullptr);
}

TEST_F(DataFileDisk, ExistsFollowsReadWithoutTouchingTheObject)
{
    Put("here.txt", "x");
    CDataFile file;
    ASSERT_EQ(file.Read(Fixture("crlf_lines.txt")), 0);
    std::uint8_t* memory = file.GetMemory();
    EXPECT_EQ(file.Exists("HERE.TXT"), 0);
    EXPECT_EQ(file.Exists("gone.txt"), 1);
    EXPECT_EQ(file.Exists(""), -1);
    std::vector<std::uint8_t> lent(4);
    CLentMemoryBlock block(lent.data(), lent.size());
    EXPECT_EQ(file.Exists(block.GetName()), 1);  // "!" is a path here
    EXPECT_EQ(file.GetMemory(), memory);
}

TEST_F(DataFileDisk, ReadToVectorCopiesTheContent)
{
    Put("v.bin", std::string("\0\1\2", 3));
    CDataFile file;
    std::vector<std::uint8_t> out(10, 9);
    ASSERT_EQ(file.ReadToVector("v.bin", out), 0);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_EQ(file.ReadToVector("missing.bin", out), 1);
    EXPECT_EQ(out.size(), 3u);
}

} // namespace
