#include "foundation/archive/PackArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "foundation/archive/Lzss.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "platform/runtime/EndAskStride.h"

namespace {

struct ArchiveLayout {
    const char* magic;
    std::size_t entrySize;
    std::size_t nameSize;
    bool sizesApart;  // entries hold unpacked and stored sizes (else one raw size)
};

constexpr ArchiveLayout kLayouts[] = {
    {"quorpack", 40, 32, false},
    {"quorpkEx", 44, 32, true},
    {"quorpkDx", 268, 256, true},
};

constexpr std::size_t kLargestEntry = 268;

std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

const ArchiveLayout* LayoutOfMagic(const std::uint8_t (&head)[8])
{
    // The magic is compared as a string ending at a 0 byte or after the 8th byte.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(head), sizeof head);
    const std::string_view magic(reinterpret_cast<const char*>(head), length);
    for (const ArchiveLayout& layout : kLayouts)
        if (magic == layout.magic)
            return &layout;
    return nullptr;
}

// Whether the archive holds all the member's stored bytes and, for a stream, whether they can
// decode to the size its entry claims: checked before anything is sized from the claim.
bool SizesFitArchive(const PackArchiveMember& member)
{
    if (member.offset > member.archiveSize || member.storedSize > member.archiveSize - member.offset)
        return false;
    return !member.packed || member.unpackedSize <= LzssDecodedSizeLimit(member.storedSize);
}

// Searches one archive for member (already lower-cased). True with out filled when found.
bool FindInArchive(const std::string& archiveName, const std::string& member,
                   PackArchiveMember& out)
{
    std::unique_ptr<HostFile> file = HostFile::OpenRead(archiveName);
    if (!file)
        return false;
    std::uint8_t head[8];
    if (!file->ReadExact(head, sizeof head))
        return false;
    const ArchiveLayout* layout = LayoutOfMagic(head);
    if (!layout)
        return false;
    std::uint8_t countBytes[4];
    if (!file->ReadExact(countBytes, sizeof countBytes))
        return false;
    const std::uint32_t count = ReadLe32(countBytes);

    // The entries are read a block at a time (one read call for a typical archive's whole
    // list, not one per entry); the block is bounded so that a count read from a damaged
    // archive cannot ask for a large buffer. Entries past a short read are missing, as
    // when read one by one.
    constexpr std::size_t kBlockEntries = 64 * 1024 / kLargestEntry;
    std::vector<std::uint8_t> block;
    std::string name;
    std::uint32_t left = count;
    while (left != 0) {
        const std::size_t wanted = std::min<std::size_t>(left, kBlockEntries);
        block.resize(wanted * layout->entrySize);
        const std::int64_t got = file->Read(block.data(), block.size());
        if (got <= 0)
            return false;
        const std::size_t whole = static_cast<std::size_t>(got) / layout->entrySize;
        left -= static_cast<std::uint32_t>(whole);
        if (whole < wanted)
            left = 0;
        for (std::size_t i = 0; i < whole; ++i) {
            const std::uint8_t* entry = block.data() + i * layout->entrySize;
            // A name field without a 0 is a name of the field's full length.
            const char* text = reinterpret_cast<const char*>(entry);
            const std::string_view entryName(text, strnlen(text, layout->nameSize));
            name.assign(entryName);
            ToLowerDbcs(name);
            if (name != member)
                continue;

            const std::uint8_t* numbers = entry + layout->nameSize;
            out.offset = ReadLe32(numbers);
            out.unpackedSize = ReadLe32(numbers + 4);
            out.storedSize = layout->sizesApart ? ReadLe32(numbers + 8) : out.unpackedSize;
            out.packed = out.storedSize != out.unpackedSize;
            if (!file->Size(out.archiveSize) || !file->Seek(out.offset))
                return false;
            out.damaged = !SizesFitArchive(out);
            out.memberName.assign(entryName);
            out.archiveName = archiveName;
            out.archive = std::move(file);
            return true;
        }
    }
    return false;
}

// Reads size bytes of the archive into to, asking the thread's end between blocks when
// answering it: the bytes read (fewer where the archive ends early), -1 on failure, or -2 when
// it stopped at an end.
std::int64_t ReadStored(HostFile& archive, std::uint8_t* to, std::size_t size, bool endAnswering)
{
    if (!endAnswering)
        return archive.Read(to, size);
    CEndAskStride stride;
    std::size_t done = 0;
    while (done < size) {
        const std::size_t want = std::min(kEndAskStrideBytes, size - done);
        if (done > 0 && stride.Step(want))
            return -2;
        const std::int64_t got = archive.Read(to + done, want);
        if (got < 0)
            return -1;
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < want)
            break;
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace

bool FindPackArchiveMember(const std::string& fullName, PackArchiveMember& out)
{
    std::string folder = fullName;
    for (;;) {
        if (StripLastPathComponent(folder) != 0)
            return false;
        // A root is a folder from which nothing more can be removed: no archive there.
        std::string parent = folder;
        if (StripLastPathComponent(parent) != 0 || parent == folder)
            return false;
        std::string member = fullName.substr(folder.size());
        ToLowerDbcs(member);
        // C:\game\data\ gives C:\game\data.dat
        std::string archiveName = folder.substr(0, folder.size() - 1) + ".dat";
        if (FindInArchive(archiveName, member, out))
            return true;
        folder = std::move(archiveName);
    }
}

int ReadPackArchiveMember(PackArchiveMember& member, std::uint8_t* image, bool endAnswering)
{
    if (member.damaged) {
        g_ErrorLog.Printf("Err. アーカイブ %s のファイル %s のサイズが不正.", member.archiveName.c_str(),
                          member.memberName.c_str());
        member.archive->Close();
        member.archive.reset();
        return 4;
    }
    // The stored bytes are all in the archive (else the member is damaged); a read that gives
    // fewer, or a stream that does not decode to exactly the unpacked size with all its bytes,
    // is a member cut or spoilt after it was packed.
    const std::size_t stored = member.storedSize;
    bool spoilt = false;
    bool stopped = false;
    int result = 0;
    if (!member.packed) {
        const std::int64_t got = ReadStored(*member.archive, image, stored, endAnswering);
        stopped = got == -2;
        if (got < 0)
            result = 4;
        else
            spoilt = static_cast<std::size_t>(got) < stored;
    } else {
        std::unique_ptr<std::uint8_t[]> stream(new (std::nothrow) std::uint8_t[stored ? stored : 1]);
        if (!stream) {
            result = 3;
        } else {
            const std::int64_t got = ReadStored(*member.archive, stream.get(), stored, endAnswering);
            stopped = got == -2;
            if (got < 0) {
                result = 4;
            } else {
                CLzssCodec codec;
                std::uint8_t* output = image;
                std::size_t used = 0;
                const int decoded = codec.LzssDecode(stream.get(), static_cast<std::size_t>(got), &output,
                                                     member.unpackedSize, false, &used, endAnswering);
                stopped = decoded == 3;
                if (stopped)
                    result = 4;
                else
                    spoilt = static_cast<std::size_t>(got) < stored || decoded == 2 || used != stored;
            }
        }
    }
    if (stopped) {
        member.archive->Close();
        member.archive.reset();
        errno = EINTR;
        return 4;
    }
    if (spoilt) {
        g_ErrorLog.Printf("Err. アーカイブ %s のファイル %s は途中で切れているか、壊れています.",
                          member.archiveName.c_str(), member.memberName.c_str());
        result = 4;
    }
    if (!member.archive->Close() && result == 0)
        result = 5;
    member.archive.reset();
    return result;
}
