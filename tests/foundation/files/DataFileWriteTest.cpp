// Writing whole files, the "QPK1" tag, temporary copies, streams and archives.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "support/FileSizeLimit.h"
#include "foundation/files/DataFile.h"
#include "foundation/files/LentMemory.h"
#include "platform/fs/HostFile.h"

namespace {

class DataFileWrite : public ScratchFolderTest {};

// Write matches an existing file whatever its case and leaves exactly the new bytes, without
// making a second file in the new case; a path through a missing folder fails with 1.
TEST_F(DataFileWrite, WriteLeavesExactlyTheNewBytes)
{
    Put("Save01.dat", "a much longer old content");
    CDataFile file;
    EXPECT_EQ(file.Write("save01.DAT", "new", 3), 0);  // replaces the file of another case
    EXPECT_EQ(Get("Save01.dat"), "new");
    EXPECT_FALSE(HostExists("save01.DAT"));
    EXPECT_EQ(file.Write("fresh.dat", "abc", 3), 0);
    EXPECT_EQ(Get("fresh.dat"), "abc");
    // An empty vector still creates the file, with no content.
    EXPECT_EQ(file.WriteVector("empty.dat", {}), 0);
    EXPECT_TRUE(HostExists("empty.dat"));
    EXPECT_EQ(Get("empty.dat"), "");
    EXPECT_EQ(file.Write("no\\folder\\x.dat", "x", 1), 1);
    // A file created by a write is found by the next read at once.
    ASSERT_EQ(file.Read("FRESH.DAT"), 0);
    EXPECT_EQ(file.GetSize(), 3u);
}

// With a 2-byte file size limit the write fails with 2 and the old content survives. The limit
// sits in a block so that it is lifted before Get reads the file back.
TEST_F(DataFileWrite, FailedWriteKeepsTheOldFile)
{
    Put("config.ini", "old");
    CDataFile file;
    int result = 0;
    {
        CFileSizeLimit limit(2);
        ASSERT_TRUE(limit.IsSet());
        result = file.WriteLines(m_EngineDir + "config.ini", {"key=1\r\n", "other=2\r\n"});
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Get("config.ini"), "old");
}

TEST_F(DataFileWrite, WriteLinesAddsNoLineEnds)
{
    CDataFile file;
    ASSERT_EQ(file.WriteLines(m_EngineDir + "lines.txt", {"a\r\n", "b", "c\r\n"}), 0);
    EXPECT_EQ(Get("lines.txt"), "a\r\nbc\r\n");
}

// Encode prefixes the QPK1 tag and scrambles the bytes, growing the size by four, and a second
// Encode sees the tag and returns 1. Reading the saved file strips the tag and restores the plain
// text, so line reading works on it.
TEST_F(DataFileWrite, EncodedFileReadsBackUntagged)
{
    const std::string content = "secret line\r\nsecond";
    Put("plain.txt", content);
    CDataFile file;
    ASSERT_EQ(file.Read("plain.txt"), 0);
    ASSERT_EQ(file.Encode(), 0);
    EXPECT_EQ(file.GetSize(), content.size() + 4);
    EXPECT_EQ(file.Encode(), 1);  // already in tagged form
    ASSERT_EQ(file.Save("tagged.bin"), 0);
    std::string stored = Get("tagged.bin");
    ASSERT_EQ(stored.size(), content.size() + 4);
    EXPECT_EQ(stored.substr(0, 4), "QPK1");
    EXPECT_NE(stored.substr(4), content);  // scrambled

    CDataFile back;
    ASSERT_EQ(back.Read("tagged.bin"), 0);
    EXPECT_EQ(back.GetSize(), content.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.GetMemory()), back.GetSize()), content);
    std::string line;
    ASSERT_EQ(back.ReadLine(line), 0);
    EXPECT_EQ(line, "secret line");
    back.Rewind();
    EXPECT_EQ(back.GetReadOffset(), 0u);
    EXPECT_EQ(back.Encode(), 1);  // read from tagged content
}

// A 3-byte lent block is too short to hold a tag, so Encode goes ahead and grows the image to 7
// bytes, leaving the lent bytes alone. A lent block that begins with QPK1 is read as it is, and
// Encode then refuses it.
TEST_F(DataFileWrite, EncodeChecksTheTagOnlyWhenFourBytesRemain)
{
    const std::uint8_t tiny[3] = {'Q', 'P', 'K'};
    CLentMemoryBlock block(tiny, sizeof tiny);
    CDataFile file;
    ASSERT_EQ(file.Read(block.GetName()), 0);
    ASSERT_EQ(file.Encode(), 0);
    EXPECT_EQ(file.GetSize(), 7u);
    EXPECT_EQ(tiny[0], 'Q');  // the borrowed block is never written

    const std::string tagged = "QPK1xyz";  // a lent block is never untagged
    CLentMemoryBlock raw(tagged.data(), tagged.size());
    ASSERT_EQ(file.Read(raw.GetName()), 0);
    EXPECT_EQ(file.GetSize(), 7u);
    EXPECT_EQ(file.Encode(), 1);  // the read position shows the tag
    CDataFile empty;
    EXPECT_EQ(empty.Encode(), 1);
}

// CreateTemporary fails with 1 before anything is read. For an in-memory image it writes a host
// file, takes that file's name and drops the memory. That file is deleted when the object reads
// again or is destroyed, while a disk file keeps its own name and survives Close.
TEST_F(DataFileWrite, TemporaryCopyLivesUntilTheObjectMovesOn)
{
    const std::string content = "in memory";
    CLentMemoryBlock block(content.data(), content.size());
    std::string temp;
    {
        CDataFile file;
        EXPECT_EQ(file.CreateTemporary(), 1);
        ASSERT_EQ(file.Read(block.GetName()), 0);
        ASSERT_EQ(file.CreateTemporary(), 0);
        temp = file.GetName();
        EXPECT_EQ(file.GetMemory(), nullptr);
        ASSERT_TRUE(HostFileExists(temp));
        CDataFile reader;
        ASSERT_EQ(reader.Read(temp), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(reader.GetMemory()), reader.GetSize()), content);
        reader.Close();
        // Reading another file first deletes the temporary one.
        EXPECT_EQ(file.Read(temp), 1);
        EXPECT_FALSE(HostFileExists(temp));

        ASSERT_EQ(file.Read(block.GetName()), 0);
        ASSERT_EQ(file.CreateTemporary(), 0);
        temp = file.GetName();
        ASSERT_TRUE(HostFileExists(temp));
    }
    EXPECT_FALSE(HostFileExists(temp));  // and so does destruction

    Put("disk.txt", "x");
    CDataFile disk;
    ASSERT_EQ(disk.Read("disk.txt"), 0);
    ASSERT_EQ(disk.CreateTemporary(), 0);  // a disk file is its own real file
    EXPECT_EQ(disk.GetName(), "disk.txt");
    EXPECT_EQ(disk.GetMemory(), nullptr);
    disk.Close();
    EXPECT_TRUE(HostExists("disk.txt"));
}

TEST_F(DataFileWrite, FailedTemporaryCopyLeavesNoFileBehind)
{
    // TMPDIR is pointed at the scratch folder so any temporary file lands where its entries can be
    // counted; it is restored, or unset, afterwards.
    const char* oldTmp = std::getenv("TMPDIR");
    std::string keep = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", m_Dir.c_str(), 1);
    const std::string content(64, 'm');
    CLentMemoryBlock block(content.data(), content.size());
    CDataFile file;
    ASSERT_EQ(file.Read(block.GetName()), 0);
    int result = 0;
    {
        CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        result = file.CreateTemporary();
    }
    if (oldTmp)
        ::setenv("TMPDIR", keep.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // Writing 64 bytes under the 8-byte limit fails with 2, keeps the image and leaves no file in
    // the folder.
    EXPECT_EQ(result, 2);
    EXPECT_NE(file.GetMemory(), nullptr);  // the image stays
    DIR* dir = ::opendir(m_Dir.c_str());
    ASSERT_NE(dir, nullptr);
    int entries = 0;
    // Names starting with a dot, such as . and .., are not counted.
    while (dirent* e = ::readdir(dir))
        entries += e->d_name[0] != '.';
    ::closedir(dir);
    EXPECT_EQ(entries, 0) << "the empty temporary file was left behind";
}

// Print before any Open returns -1. Each Open with aw+ appends, so two rounds leave both lines.
// Delete returns 0, then 1 once the file is gone, and -1 for an empty name.
TEST_F(DataFileWrite, StreamsAppendAndPrint)
{
    CDataFile file;
    EXPECT_EQ(file.Print("x"), -1);
    for (const char* text : {"one\n", "two\n"}) {
        ASSERT_EQ(file.Open("log.txt", "aw+"), 0);
        EXPECT_NE(file.GetFile(), nullptr);
        EXPECT_EQ(file.Print(text), 0);
        EXPECT_EQ(file.Close(), 0);
    }
    EXPECT_EQ(Get("log.txt"), "one\ntwo\n");
    EXPECT_EQ(file.Open("missing\\log.txt", "r"), 1);
    EXPECT_EQ(file.Delete("log.txt"), 0);
    EXPECT_EQ(file.Delete("log.txt"), 1);
    EXPECT_EQ(file.Delete(""), -1);
}

// A raw "quorpack" archive standing for the folder "pak": 12-byte header, one 40-byte entry.
std::string RawArchive(const std::string& member, const std::string& data)
{
    std::string archive = "quorpack";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            archive += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(1);
    std::string name = member;
    name.resize(32, '\0');
    archive += name;
    put32(12 + 40);
    put32(static_cast<std::uint32_t>(data.size()));
    archive += data;
    return archive;
}

// With pak.dat present, pak\inner.txt is found and read from the archive; CreateTemporary gives it
// a new host file name, and Close deletes that file.
TEST_F(DataFileWrite, ArchiveMemberIsReadWhenNoDiskFileExists)
{
    Put("pak.dat", RawArchive("inner.txt", "from archive\r\nline 2"));
    CDataFile file;
    EXPECT_EQ(file.Exists("pak\\inner.txt"), 0);
    ASSERT_EQ(file.Read("pak\\inner.txt"), 0);
    std::string line;
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, "from archive");
    ASSERT_EQ(file.CreateTemporary(), 0);  // archive members need a real copy
    std::string temp = file.GetName();
    EXPECT_NE(temp, "pak\\inner.txt");
    EXPECT_TRUE(HostFileExists(temp));
    file.Close();
    EXPECT_FALSE(HostFileExists(temp));
}

} // namespace
