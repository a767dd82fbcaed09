#pragma once
// The file object every reader goes through: a named file read whole into one block
// (from disk, a pack archive or a lent memory block), walked line by line or byte by byte,
// and files written whole (safely: temporary file, then rename).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/paths/FilePaths.h"
#include "platform/runtime/EndAskStride.h"

class HostFile;

class IDataFile {
public:
    virtual int Open(const std::string& name, const char* mode) = 0;
    virtual int Write(const std::string& name, const void* bytes, std::size_t count) = 0;
    virtual int Print(const char* text) = 0;
    virtual int Close() = 0;
    virtual std::FILE* GetFile() const = 0;
    virtual int Read(const std::string& name) = 0;
    virtual int Exists(const std::string& name) = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetPureFileName() const = 0;
    virtual std::string GetSuffix() const = 0;
    virtual std::uint8_t* GetMemory() const = 0;
    virtual unsigned GetSize() const = 0;
    virtual int ReadLine(std::string& out) = 0;
    virtual int ReadLine(char* buffer, unsigned size) = 0;
    virtual int ReadQuotedString(char* out, unsigned size) = 0;
    virtual void Rewind() = 0;
    virtual int ReadData(void* out, unsigned count) = 0;
    virtual int Save(const std::string& name) = 0;
    virtual int Encode() = 0;
    virtual int Delete(const std::string& name) = 0;
    virtual int CreateTemporary() = 0;
    virtual int ReadToVector(const std::string& name, std::vector<std::uint8_t>& out) = 0;
    virtual int WriteLines(const std::string& name, const std::vector<std::string>& lines) = 0;
    virtual int WriteVector(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
    virtual ~IDataFile() = default;
};

class CDataFile : public IDataFile {
public:
    CDataFile() = default;
    ~CDataFile() override;
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // fopen of MakeFullPath(name); 0 ok, 1 failed. "aw+" appends.
    int Open(const std::string& name, const char* mode) override;
    // The bytes become the whole file (temporary file + rename): 0 ok, 1 cannot create,
    // 2 write failed, 3 close or rename failed. The old file survives any failure.
    int Write(const std::string& name, const void* bytes, std::size_t count) override;
    // fprintf("%s") to the open stream: -1 none open, 1 error, 0 ok.
    int Print(const char* text) override;
    // Releases the stream, or the image and a temporary file made by CreateTemporary.
    int Close() override;
    std::FILE* GetFile() const override { return m_File; }
    // Reads a file whole: -1 empty name, 0 read, 1 not found (disk nor archive), 2 size
    // unreadable, 3 too large (4 GiB or more) or no memory, 4 read failed, 5 close failed,
    // 6 a "!" name that does not parse. A "!" name that parses but names no lent block
    // (or asks for more than was lent) gives 1.
    int Read(const std::string& name) override;
    // Whether Read stops when the calling thread's work is asked to end (IsThreadEndAsked),
    // looking before it takes memory for a file of more than kEndAskBlock bytes, between
    // blocks of that size read from disk, and every few megabytes of a pack-archive member
    // read and unpacked: a media file can be of any size, and its read must not outlast a
    // quit. A read stopped so gives 4 (errno EINTR), never an engine-log line.
    void SetEndAnswering(bool on) { m_EndAnswering = on; }
    // 4 MB: a tenth of a second apart from a disk as slow as a network mount (40 MB/s).
    static constexpr std::size_t kEndAskBlock = kEndAskStrideBytes;
    // -1 empty name, 0 found, 1 not found, 2 size unreadable.
    int Exists(const std::string& name) override;
    std::string GetName() const override { return m_Name; }
    std::string GetPureFileName() const override;
    std::string GetSuffix() const override;
    // The content (after the "QPK1" tag when tagged); always followed by a 0 byte when owned.
    std::uint8_t* GetMemory() const override;
    // The content (GetSize bytes) held for as long as the pointer is, past this object's Close
    // or end: work on another thread reads it (a picture decode that may be left to finish
    // alone). The file goes on reading the same bytes, which nobody writes. Null without
    // content; a borrowed block ("!" name) is copied, for its lender may take it back.
    std::shared_ptr<const std::uint8_t> ShareMemory();
    unsigned GetSize() const override;
    // The next line: lines end at CR LF when the image holds any CR LF, else at LF. Every
    // byte of the line is kept, 0 bytes included. 0 line, 1 end of data, 3 nothing read.
    int ReadLine(std::string& out) override;
    // As above, the line seen in the image (good until the image changes), without a copy.
    int ReadLine(std::string_view& out);
    // As above into buffer (size >= 1); 2 when size - 1 bytes were copied before the line
    // ended (the position stays inside the line).
    int ReadLine(char* buffer, unsigned size) override;
    // A double-quoted string over one or more lines, joined with "\n"; 0 ok, 1 end or "END".
    // Never writes more than size bytes into out.
    int ReadQuotedString(char* out, unsigned size) override;
    void Rewind() override;
    // Copies count bytes and advances: 0 ok, 1 at the end or fewer than count bytes left,
    // 2 nothing read.
    int ReadData(void* out, unsigned count) override;
    int Save(const std::string& name) override;
    // Turns the image into its tagged, scrambled form: 0 done, 1 already tagged or no image.
    int Encode() override;
    // -1 empty name, 0 deleted, 1 failed.
    int Delete(const std::string& name) override;
    // Makes m_Name a real disk file with the content: 0 ok, 1 no image, 2 failed.
    int CreateTemporary() override;
    int ReadToVector(const std::string& name, std::vector<std::uint8_t>& out) override;
    // Writes the strings byte for byte (no line ends added); 0 ok, 1 cannot create,
    // 2 write failed, 3 close or rename failed. The name is relative to the process's
    // working folder, not the base folder.
    int WriteLines(const std::string& name, const std::vector<std::string>& lines) override;
    int WriteVector(const std::string& name, const std::vector<std::uint8_t>& bytes) override;

    // The read cursor as an offset from GetMemory(); 0 when nothing was read.
    std::size_t GetReadOffset() const;
    // The image's line end, as ReadLine takes it: "\r\n" when the image holds any CR LF, else "\n".
    std::string_view GetLineEnd() const { return m_CrLfLines ? "\r\n" : "\n"; }

private:
    std::FILE* m_File = nullptr;
    std::uint8_t* m_Image = nullptr;
    // Owns m_Image once it was shared (ShareMemory); until then m_Image is freed by hand.
    std::shared_ptr<std::uint8_t> m_SharedImage;
    unsigned m_Size = 0;
    // Byte offset into m_Image of the read cursor; kNoReadPos until something was read.
    std::size_t m_ReadPos = kNoReadPos;
    std::string m_Name;
    bool m_Tagged = false;
    bool m_TempFile = false;
    bool m_FromArchive = false;
    bool m_Borrowed = false;
    bool m_EndAnswering = false;
    // Lines end at CR LF when the image holds any, else at a lone LF.
    bool m_CrLfLines = true;

    static constexpr std::size_t kNoReadPos = static_cast<std::size_t>(-1);

    // Finds the line at the read cursor: its length and the length of its end mark.
    void FindLineEnd(std::size_t& length, std::size_t& endMark) const;
    void ReleaseImage();
    // Reads size bytes of the open file into image, block by block when answering an end:
    // the bytes read (fewer at an early end of file), or -1 on failure or a stop.
    std::int64_t ReadDiskImage(HostFile& disk, std::uint8_t* image, std::size_t size) const;
    // Sets the read cursor to the content's start and notes the line-end convention.
    void StartReading();
};

// The "QPK1" scrambling (a keyed XOR stream), applied and undone in place.
void ScrambleQpk(std::uint8_t* bytes, std::size_t count);
inline void UnscrambleQpk(std::uint8_t* bytes, std::size_t count) { ScrambleQpk(bytes, count); }
