// CDataFile: whole-file images, line and data readers, safe whole-file writes.
#include "foundation/files/DataFile.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/archive/PackArchive.h"
#include "foundation/files/LentMemory.h"
#include "platform/fs/HostFile.h"
#include "platform/runtime/ThreadEndCheck.h"

namespace {

// The four bytes that open an encoded image; Read hides them from GetMemory, GetSize and the read
// position, and passes only the bytes after them to ScrambleQpk.
constexpr std::uint8_t kTag[4] = {'Q', 'P', 'K', '1'};
constexpr std::uint64_t kMaxImage = 0xFFFFFFFFull;  // m_Size is 32-bit

bool HasTag(const std::uint8_t* bytes, std::size_t available)
{
    return available >= 4 && std::memcmp(bytes, kTag, 4) == 0;
}

} // namespace

CDataFile::~CDataFile()
{
    Close();
}

int CDataFile::Open(const std::string& name, const char* mode)
{
    Close();
    std::string full = MakeFullPath(name);
    std::FILE* stream = OpenHostStream(full, mode);
    if (!stream)
        return 1;
    m_File = stream;
    m_Name = full;
    return 0;
}

int CDataFile::Write(const std::string& name, const void* bytes, std::size_t count)
{
    if (name.empty())
        return 1;
    return WriteHostFileSafely(MakeFullPath(name), bytes, count);
}

int CDataFile::Print(const char* text)
{
    if (!m_File)
        return -1;
    return std::fprintf(m_File, "%s", text ? text : "") < 0 ? 1 : 0;
}

// Ends ownership in the image's own way: a shared image only drops this object's reference, so
// memory from ShareMemory stays alive; a borrowed lent block is left alone; otherwise the malloc'd
// block is freed. All read state then returns to none.
void CDataFile::ReleaseImage()
{
    if (m_SharedImage)
        m_SharedImage.reset();
    else if (m_Image && !m_Borrowed)
        std::free(m_Image);
    m_Image = nullptr;
    m_Size = 0;
    m_ReadPos = kNoReadPos;
    m_Borrowed = false;
    m_Tagged = false;
}

// With a stream open, only the stream is closed and fclose's result returned; otherwise the image
// is released and a temporary file from CreateTemporary is deleted.
int CDataFile::Close()
{
    if (m_File) {
        int result = std::fclose(m_File);
        m_File = nullptr;
        return result;
    }
    ReleaseImage();
    if (m_TempFile) {
        m_TempFile = false;
        Delete(m_Name);
    }
    m_FromArchive = false;
    return 0;
}

namespace {

// The first CR LF of the bytes; null when none. Line feeds are looked for with memchr, which
// takes a short line at a time far faster than memmem takes a two-byte pattern.
const std::uint8_t* FindCrLf(const std::uint8_t* bytes, std::size_t size)
{
    const std::uint8_t* from = bytes;
    const std::uint8_t* end = bytes + size;
    while (from < end) {
        const auto* lf = static_cast<const std::uint8_t*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
        if (!lf)
            return nullptr;
        if (lf > bytes && lf[-1] == '\r')
            return lf - 1;
        from = lf + 1;
    }
    return nullptr;
}

} // namespace

// The line style is decided once for the whole image: a single CR LF anywhere makes every line end
// only at CR LF, so a bare LF stays inside its line. Example: "a\nb\r\nc" reads as "a\nb", then
// "c".
void CDataFile::StartReading()
{
    m_ReadPos = m_Tagged ? 4 : 0;
    const std::uint8_t* content = m_Image + m_ReadPos;
    std::size_t size = m_Size - m_ReadPos;
    m_CrLfLines = FindCrLf(content, size) != nullptr;
}

// With m_EndAnswering the file comes in blocks of kEndAskBlock, and a thread-end request seen
// between blocks (never before the first) stops it with -1 and errno EINTR. A short count means
// the file ended early.
std::int64_t CDataFile::ReadDiskImage(HostFile& disk, std::uint8_t* image, std::size_t size) const
{
    if (!m_EndAnswering)
        return disk.Read(image, size);
    std::size_t done = 0;
    while (done < size) {
        if (done > 0 && IsThreadEndAsked()) {
            errno = EINTR;
            return -1;
        }
        const std::size_t want = std::min(kEndAskBlock, size - done);
        const std::int64_t got = disk.Read(image + done, want);
        if (got < 0)
            return -1;
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < want)
            break;  // the file ended early
    }
    return static_cast<std::int64_t>(done);
}

// A name "!address,size" in hexadecimal borrows a lent memory block; any other is tried as a host
// file under its full path, then as a pack archive member. Results: 0 loaded, -1 empty name, 1 not
// found, 2 size unreadable, 3 too large or out of memory, 4 read failed or thread end asked, 5
// close failed, 6 malformed lent name, or the archive reader's own code.
int CDataFile::Read(const std::string& name)
{
    if (name.empty())
        return -1;
    Close();
    m_Name = name;
    m_Borrowed = false;

    if (name[0] == '!') {
        std::uint64_t address = 0, size = 0;
        if (std::sscanf(name.c_str(), "!%" SCNx64 ",%" SCNx64, &address, &size) != 2)
            return 6;
        const std::uint8_t* block = FindLentMemoryBlock(address, size);
        if (!block)
            return 1;
        if (size > kMaxImage)
            return 3;
        m_Image = const_cast<std::uint8_t*>(block);  // borrowed: never written nor freed
        m_Size = static_cast<unsigned>(size);
        m_Borrowed = true;
        m_Tagged = false;
        StartReading();
        return 0;
    }

    std::string full = MakeFullPath(name);
    std::unique_ptr<HostFile> disk = HostFile::OpenRead(full);
    PackArchiveMember member;
    std::uint64_t size = 0;
    if (disk) {
        if (!disk->Size(size)) {
            m_Size = 0;
            disk->Close();
            return 2;
        }
    } else {
        if (!FindPackArchiveMember(full, member))
            return 1;
        // A member that claims more than its archive holds is refused before allocating.
        if (member.damaged)
            return ReadPackArchiveMember(member, nullptr);
        size = member.unpackedSize;
        // Marks data with no host file of its own; CreateTemporary then writes it out.
        m_FromArchive = true;
    }
    if (size > kMaxImage)
        return 3;  // a 4 GiB image does not fit the 32-bit size
    // Already ending: a file of more than a block is not even given its memory.
    if (m_EndAnswering && size > kEndAskBlock && IsThreadEndAsked()) {
        m_FromArchive = false;
        errno = EINTR;
        return 4;
    }

    // Owned here until the read succeeds; m_Image takes it over at the end. The C heap, as
    // ReleaseImage frees it.
    struct CFree {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    // One byte more than the content: that byte is set to 0, so the image also scans as a
    // zero-terminated string.
    std::unique_ptr<std::uint8_t, CFree> image(static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size) + 1)));
    if (!image) {
        m_FromArchive = false;
        return 3;
    }
    image.get()[size] = 0;

    if (disk) {
        std::int64_t got = ReadDiskImage(*disk, image.get(), static_cast<std::size_t>(size));
        if (got < 0)
            return 4;
        // A file cut short while reading leaves zeros, never stale memory.
        std::memset(image.get() + got, 0, static_cast<std::size_t>(size - static_cast<std::uint64_t>(got)));
        if (!disk->Close())
            return 5;
    } else {
        int result = ReadPackArchiveMember(member, image.get(), m_EndAnswering);
        if (result != 0) {
            m_FromArchive = false;
            return result;
        }
    }

    // Only now does the object take the image; each failure before this left m_Image null, and the
    // unique_ptr freed the block.
    m_Image = image.release();
    m_Size = static_cast<unsigned>(size);
    // m_Size still counts the tag; GetSize and GetMemory take it off, so a 104-byte tagged file
    // shows 100 bytes starting at byte 4.
    m_Tagged = HasTag(m_Image, m_Size);
    if (m_Tagged)
        ScrambleQpk(m_Image + 4, m_Size - 4);
    StartReading();
    return 0;
}

// 0 when a host file with a readable size or an archive member exists, 2 when the host file's size
// is unreadable, 1 when neither; nothing is loaded.
int CDataFile::Exists(const std::string& name)
{
    if (name.empty())
        return -1;
    std::string full = MakeFullPath(name);
    if (std::unique_ptr<HostFile> disk = HostFile::OpenRead(full)) {
        std::uint64_t size = 0;
        return disk->Size(size) ? 0 : 2;
    }
    PackArchiveMember member;
    return FindPackArchiveMember(full, member) ? 0 : 1;
}

std::string CDataFile::GetPureFileName() const
{
    return ::GetPureFileName(m_Name);
}

std::string CDataFile::GetSuffix() const
{
    return GetFileSuffix(m_Name);
}

std::uint8_t* CDataFile::GetMemory() const
{
    if (!m_Image)
        return nullptr;
    return m_Tagged ? m_Image + 4 : m_Image;
}

// A borrowed block is copied with a trailing 0, as lent memory is not this object's to share.
// Otherwise the image moves into m_SharedImage on the first call and later calls share it, so it
// outlives Close. The result points past any tag while owning the whole block; null without an
// image or when the copy fails.
std::shared_ptr<const std::uint8_t> CDataFile::ShareMemory()
{
    if (!m_Image)
        return nullptr;
    const auto free = [](std::uint8_t* bytes) { std::free(bytes); };
    if (m_Borrowed) {
        std::shared_ptr<std::uint8_t> copy(static_cast<std::uint8_t*>(std::malloc(std::size_t{m_Size} + 1)), free);
        if (!copy.get())
            return nullptr;
        std::memcpy(copy.get(), m_Image, m_Size);
        copy.get()[m_Size] = 0;
        return copy;
    }
    if (!m_SharedImage) {
        // Should the shared pointer fail to be made, it frees the image: none is left here.
        std::uint8_t* image = m_Image;
        m_Image = nullptr;
        m_SharedImage.reset(image, free);
        m_Image = image;
    }
    return std::shared_ptr<const std::uint8_t>(m_SharedImage, GetMemory());
}

unsigned CDataFile::GetSize() const
{
    return m_Tagged ? m_Size - 4 : m_Size;
}

// Counted from the first content byte, so it is 0 right after Read even for a tagged image.
std::size_t CDataFile::GetReadOffset() const
{
    if (!m_Image || m_ReadPos == kNoReadPos)
        return 0;
    return m_ReadPos - (m_Tagged ? 4 : 0);
}

void CDataFile::FindLineEnd(std::size_t& length, std::size_t& endMark) const
{
    const std::uint8_t* start = m_Image + m_ReadPos;
    std::size_t left = m_Size - m_ReadPos;
    const void* found = nullptr;
    if (m_CrLfLines) {
        found = FindCrLf(start, left);
        endMark = 2;
    } else {
        found = std::memchr(start, '\n', left);
        endMark = 1;
    }
    if (found) {
        length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - start);
    } else {
        length = left;  // the last line ends with the image
        endMark = 0;
    }
}

int CDataFile::ReadLine(std::string& out)
{
    std::string_view line;
    const int result = ReadLine(line);
    if (result == 0)
        out.assign(line);
    return result;
}

// Returns the line without its end bytes as a view into the image, valid while the image is held;
// 1 at the end, 3 with nothing loaded. A last line with no line end is still returned.
int CDataFile::ReadLine(std::string_view& out)
{
    if (!m_Image || m_ReadPos == kNoReadPos)
        return 3;
    if (m_ReadPos >= m_Size)
        return 1;
    std::size_t length, endMark;
    FindLineEnd(length, endMark);
    // Byte for byte with its length: a 0 byte inside a line is data, not its end.
    out = std::string_view(reinterpret_cast<const char*>(m_Image + m_ReadPos), length);
    m_ReadPos += length + endMark;
    return 0;
}

// A line longer than size - 1 comes in pieces: 2 with the first piece, and the next call continues
// the same line. Example: size 4 and line "abcdef" give "abc" (2), then "def" (0).
int CDataFile::ReadLine(char* buffer, unsigned size)
{
    if (!m_Image || m_ReadPos == kNoReadPos)
        return 3;
    if (m_ReadPos >= m_Size)
        return 1;
    if (!buffer || size == 0)
        return 2;  // no room even for the terminating 0
    std::size_t length, endMark;
    FindLineEnd(length, endMark);
    std::size_t room = size - 1u;
    std::size_t copied = length <= room ? length : room;
    std::memcpy(buffer, m_Image + m_ReadPos, copied);
    buffer[copied] = 0;
    if (copied < length) {
        m_ReadPos += copied;  // stays inside the line
        return 2;
    }
    m_ReadPos += length + endMark;
    return 0;
}

// The first line's first byte is dropped, lines are joined with a line feed until one ends in a
// quote, and that quote is dropped. Result 1 when out has no room, at the end, on the quoted END
// line, or on a line over 255 bytes; the string is cut to size - 1.
int CDataFile::ReadQuotedString(char* out, unsigned size)
{
    if (!out || size == 0)
        return 1;
    out[0] = 0;
    constexpr unsigned kLine = 256;
    char line[kLine];
    if (ReadLine(line, kLine) != 0 || std::strcmp(line, "\"END\"") == 0)
        return 1;
    // The first character (the opening quote) is dropped whatever it is.
    std::string joined = line[0] ? line + 1 : "";
    bool closed = !joined.empty() && joined.back() == '"';
    while (!closed) {
        if (ReadLine(line, kLine) != 0)
            return 1;
        joined += '\n';
        joined += line;
        closed = line[0] && line[std::strlen(line) - 1] == '"';
    }
    joined.pop_back();  // the closing quote
    std::size_t copied = joined.size() < size ? joined.size() : size - 1u;
    std::memcpy(out, joined.data(), copied);
    out[copied] = 0;
    return 0;
}

void CDataFile::Rewind()
{
    if (m_Image)
        m_ReadPos = m_Tagged ? 4 : 0;
}

// Nothing is copied unless count bytes remain; at the end even count 0 gives 1. The subtraction
// runs only once the position is inside the image, so it never wraps.
int CDataFile::ReadData(void* out, unsigned count)
{
    if (!m_Image || m_ReadPos == kNoReadPos)
        return 2;
    if (m_ReadPos >= m_Size || count > m_Size - m_ReadPos)
        return 1;  // never reads beyond the image
    std::memcpy(out, m_Image + m_ReadPos, count);
    m_ReadPos += count;
    return 0;
}

int CDataFile::Save(const std::string& name)
{
    return Write(name, GetMemory(), GetSize());
}

// Refused (1) with no image, an image read with a tag, content at the read position already
// starting with the tag, or a result past kMaxImage. m_Tagged stays false afterwards, so GetMemory
// and GetSize cover the tag and Save writes the encoded image.
int CDataFile::Encode()
{
    if (!m_Image || m_Tagged)
        return 1;
    if (m_ReadPos != kNoReadPos && m_ReadPos < m_Size && HasTag(m_Image + m_ReadPos, m_Size - m_ReadPos))
        return 1;
    std::uint64_t newSize = static_cast<std::uint64_t>(m_Size) + 4;
    if (newSize > kMaxImage)
        return 1;
    auto* image = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(newSize) + 1));
    if (!image)
        return 1;
    std::memcpy(image, kTag, 4);
    if (m_Size)
        std::memcpy(image + 4, m_Image, m_Size);
    ScrambleQpk(image + 4, m_Size);
    image[newSize] = 0;
    // The old image is released only once the new one is built, so an earlier failure leaves the
    // loaded content as it was.
    Close();
    m_Image = image;
    m_Size = static_cast<unsigned>(newSize);
    m_Tagged = false;
    m_Borrowed = false;
    m_ReadPos = 0;
    m_CrLfLines = true;
    return 0;
}

int CDataFile::Delete(const std::string& name)
{
    if (name.empty())
        return -1;
    return DeleteHostFile(MakeFullPath(name)) ? 0 : 1;
}

int CDataFile::CreateTemporary()
{
    if (!m_Image)
        return 1;
    if (m_FromArchive || m_Borrowed) {
        std::string temp;
        if (MakeTemporaryFileName(temp) != 0)
            return 2;
        if (Save(temp) != 0) {
            DeleteHostFile(temp);  // no empty file left behind
            return 2;
        }
        Close();
        // Set after Close, which would otherwise delete the file just written.
        m_TempFile = true;
        m_Name = temp;
        return 0;
    }
    Close();
    return 0;
}

int CDataFile::ReadToVector(const std::string& name, std::vector<std::uint8_t>& out)
{
    int result = Read(name);
    if (result == 0) {
        const std::uint8_t* memory = GetMemory();
        out.assign(memory, memory + GetSize());
    }
    return result;
}

// The lines are joined as they are, with no line ends added.
int CDataFile::WriteLines(const std::string& name, const std::vector<std::string>& lines)
{
    if (name.empty())
        return 1;
    std::string content;
    for (const auto& line : lines)
        content += line;
    // Relative to the process's working folder, not the base folder.
    return WriteHostFileSafely(name, content.data(), content.size());
}

int CDataFile::WriteVector(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    return Write(name, bytes.data(), bytes.size());
}
