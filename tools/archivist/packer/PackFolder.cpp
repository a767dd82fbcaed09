#include "tools/archivist/packer/PackFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/archive/LzssEncoder.h"
#include "foundation/paths/FilePaths.h"
#include "platform/fs/HostFile.h"
#include "platform/fs/HostPath.h"
#include "platform/fs/HostPathForMessage.h"
#include "platform/fs/ReplaceName.h"
#include "tools/archivist/packer/FindFile.h"
#include "tools/archivist/packer/ShownPath.h"

namespace {

constexpr char kMagic[8] = {'q', 'u', 'o', 'r', 'p', 'k', 'D', 'x'};
constexpr std::uint64_t kEntrySize = 268;
constexpr std::size_t kNameField = 256;  // 255 bytes of name and its 0
constexpr std::uint64_t kLargest32 = 0xFFFFFFFFull;


struct PackEntry {
    std::string name;            // relative path, code page 932, "\" between folders
    std::string readPath;        // engine path that names this very file (CFindFile::GetExactPath)
    std::uint64_t offset = 0;    // from the first member's data until written
    std::uint32_t size = 0;
    std::uint32_t packedSize = 0;
};

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads a whole member of size bytes; false when it cannot be opened or read, or its length
// is not size any more.
bool ReadMember(const std::string& name, std::uint32_t size, std::unique_ptr<std::uint8_t[]>& bytes)
{
    std::unique_ptr<HostFile> file = HostFile::OpenRead(name);
    std::uint64_t length = 0;
    if (!file || !file->Size(length) || length != size)
        return false;
    bytes.reset(new (std::nothrow) std::uint8_t[size]);
    if (!bytes || !file->ReadExact(bytes.get(), size))
        return false;
    // Nothing may follow: a file that grew while it was read is not the one measured.
    std::uint8_t extra = 0;
    return file->Read(&extra, 1) == 0;
}

// Owns the progress dialog and the job's messages for one PackFolder call.
class CPackJob {
public:
    explicit CPackJob(IPackReporter& reporter) : m_Reporter(reporter) {}
    ~CPackJob()
    {
        if (m_ProgressOpen)
            m_Reporter.CloseProgress();
    }

    PackResult Run(const std::string& folderArgument);

private:
    PackResult Fail(PackResult result, const std::string& text)
    {
        m_Reporter.ShowMessage(text, kErrorCaption, PackMessageKind::kWarning);
        return result;
    }
    // A member (by the path that reads it) that cannot be read (not a regular file among
    // others), changed since the directory was built, or does not fit the archive's 32-bit sizes
    // and offsets: no archive, the member named.
    PackResult FailMember(PackResult result, const std::string& readPath)
    {
        return Fail(result, "フォルダの圧縮に失敗しました.\n" + ShownMember(readPath));
    }
    // A name without a code page 932 form, which no archive entry can hold: the walk's entry named.
    PackResult FailBadName(const CFindFile& find)
    {
        return Fail(PackResult::kRefused, "使用できない文字を含むファイル名があります.\n" +
                                              ShownHostMemberPath(m_FolderPath, find.GetBadName()));
    }
    // Two names that an archive would store as one (shared codes of code page 932): both named.
    PackResult FailTwinNames(const CFindFile& find)
    {
        return Fail(PackResult::kRefused, "アーカイブの中で同じ名前になるファイルがあります.\n" +
                                              ShownHostMemberPath(m_FolderPath, find.GetBadName()) + "\n" +
                                              ShownHostMemberPath(m_FolderPath, find.GetTwinName()));
    }
    // A folder of the walk that cannot be listed: its files would be missing from the archive, so
    // the job stops as at a file that cannot be read, the folder named with the system's reason.
    PackResult FailFolder(const CFindFile& find)
    {
        return Fail(PackResult::kFailed, "フォルダの圧縮に失敗しました.\n" +
                                             ShownHostMemberPath(m_FolderPath, find.GetBadName()) + "\n" +
                                             HostNameForMessage(std::strerror(find.GetListError())));
    }
    // A walk that stopped (CFindFile::Next's 2, 3 or 4): the failure shown.
    PackResult FailWalk(const CFindFile& find, int found)
    {
        if (found == 4)
            return FailFolder(find);
        return found == 2 ? FailBadName(find) : FailTwinNames(find);
    }
    // A member (by the path that reads it) as the user knows it: its path below the folder.
    std::string ShownMember(const std::string& readPath) const { return ShownMemberPath(m_FolderPath, readPath); }
    // Opens a member and takes its size: kPacked, or the failure already shown.
    PackResult OpenMember(const std::string& readPath, std::unique_ptr<HostFile>& file, std::uint64_t& size)
    {
        file = HostFile::OpenRead(readPath);
        size = 0;
        // The walk never enters a link (it could lead back up the tree): one to a folder says so.
        if (!file && GetHostNameKind(readPath) == HostNameKind::Link && GetHostNodeKind(readPath) == HostNodeKind::Folder)
            return Fail(PackResult::kFailed, "フォルダの圧縮に失敗しました.\n" + ShownMember(readPath) +
                                                 "\nフォルダへのリンクです.");
        if (!file || !file->Size(size))
            return FailMember(PackResult::kFailed, readPath);
        // Sizes and offsets of the archive are 32-bit: a file of 4 GiB or more cannot be stored.
        if (size >= kLargest32 + 1)
            return FailMember(PackResult::kRefused, readPath);
        return PackResult::kPacked;
    }
    bool CheckOverwrite();
    PackResult SizePass();
    PackResult TrialPass();
    PackResult WritePass();
    void SetBar(std::uint64_t done, std::uint64_t total)
    {
        m_Reporter.SetPos(total ? static_cast<int>(done * 100 / total) : 0);
    }

    IPackReporter& m_Reporter;
    bool m_ProgressOpen = false;
    std::string m_FolderPath;  // with its trailing separator
    std::string m_OutputPath;
    std::vector<PackEntry> m_Entries;
    std::uint64_t m_Total = 0;       // sum of member sizes
    std::uint64_t m_DataLength = 0;  // sum of packed sizes
    CLzssEncoder m_Encoder{8};
    CHostNameReplacement m_Output;  // the new archive; removed again unless it took its name
};

bool CPackJob::CheckOverwrite()
{
    // The file layer finds the archive without regard to case, and does not stop at a
    // neighbour whose name has no code page 932 form as a folder walk would. A link there is
    // an output too (even one leading nowhere): the archive takes its place.
    const HostNameKind there = GetHostNameKind(m_OutputPath);
    if (there != HostNameKind::File && there != HostNameKind::Link)
        return true;
    return m_Reporter.ShowMessage("出力ファイルと同名のファイルがあります.\n上書きして続行しますか？", "確認",
                                  PackMessageKind::kQuestion);
}

PackResult CPackJob::SizePass()
{
    CFindFile find;
    find.SetFolder(m_FolderPath);
    find.SetPattern("*");
    std::string path;
    bool any = false;
    for (;;) {
        const int found = find.Next(path);
        if (found == 2 || found == 3 || found == 4)
            return FailWalk(find, found);
        if (found != 0)
            break;
        if (m_Reporter.CheckCancelButton())
            return PackResult::kCancelled;
        std::unique_ptr<HostFile> file;
        std::uint64_t size = 0;
        if (const PackResult opened = OpenMember(find.GetExactPath(), file, size); opened != PackResult::kPacked)
            return opened;
        m_Total += size;
        any = true;
    }
    if (!any || m_Total == 0)
        return Fail(PackResult::kRefused,
                    "有効なファイルがありませんでした.\n空のフォルダや空のファイルを圧縮しようとしています.");
    return PackResult::kPacked;
}

PackResult CPackJob::TrialPass()
{
    CFindFile find;
    find.SetFolder(m_FolderPath);
    find.SetPattern("*");
    std::string path;
    std::uint64_t running = 0;
    int found;
    while ((found = find.Next(path)) == 0) {
        if (m_Reporter.CheckCancelButton()) {
            m_Entries.clear();
            return PackResult::kCancelled;
        }
        PackEntry entry;
        entry.name = path.substr(m_FolderPath.size());
        entry.readPath = find.GetExactPath();
        if (entry.name.size() >= kNameField)
            return Fail(PackResult::kRefused, "ファイル名が長すぎます.\n" + ShownMember(entry.readPath));
        std::unique_ptr<HostFile> file;
        std::uint64_t size = 0;
        if (const PackResult opened = OpenMember(entry.readPath, file, size); opened != PackResult::kPacked)
            return opened;
        m_Reporter.SetStatus(entry.name + "を読み込んでいます");
        running += size;
        SetBar(running, m_Total);

        entry.offset = m_DataLength;
        entry.size = static_cast<std::uint32_t>(size);
        entry.packedSize = entry.size;
        if (entry.size > 0) {
            std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[entry.size]);
            if (!bytes || !file->ReadExact(bytes.get(), entry.size))
                return FailMember(PackResult::kFailed, entry.readPath);
            std::unique_ptr<std::uint8_t[]> unused;
            std::uint32_t count = 0;
            const int encoded = m_Encoder.LzssEncode(bytes.get(), unused, entry.size, count, false);
            entry.packedSize = PackedSizeFor(entry.size, encoded, count);
        }
        m_DataLength += entry.packedSize;
        m_Entries.push_back(std::move(entry));
    }
    if (found == 2 || found == 3 || found == 4)
        return FailWalk(find, found);
    // Every member's data must end within the 32-bit offsets of the directory.
    const std::uint64_t dataStart = 12 + kEntrySize * m_Entries.size();
    for (const PackEntry& entry : m_Entries)
        if (dataStart + entry.offset + entry.packedSize > kLargest32)
            return FailMember(PackResult::kRefused, entry.readPath);
    return PackResult::kPacked;
}

PackResult CPackJob::WritePass()
{
    // The new archive stands beside its name (not beside where a link there leads) so the
    // final rename stays on one disk; its name is new and unique, so no file of the user's is
    // ever written over.
    if (!m_Output.Create(m_OutputPath))
        return Fail(PackResult::kFailed, "出力ファイルを作れません.\n" + HostPathForMessage(m_OutputPath));
    std::vector<std::uint8_t> table(kMagic, kMagic + sizeof kMagic);
    PutLe32(table, static_cast<std::uint32_t>(m_Entries.size()));
    const std::uint64_t dataStart = 12 + kEntrySize * m_Entries.size();
    for (PackEntry& entry : m_Entries) {
        entry.offset += dataStart;
        const std::size_t at = table.size();
        table.resize(at + kNameField, 0);
        std::copy(entry.name.begin(), entry.name.end(), table.begin() + static_cast<std::ptrdiff_t>(at));
        PutLe32(table, static_cast<std::uint32_t>(entry.offset));
        PutLe32(table, entry.size);
        PutLe32(table, entry.packedSize);
    }
    // A failed write says why, as a full disk or the file-size limit does.
    const auto writeFailed = [this] {
        const int error = errno;
        std::string text = "出力ファイルに書き込めません.\n" + HostPathForMessage(m_OutputPath);
        if (error != 0)
            text.append("\n").append(HostNameForMessage(std::strerror(error)));
        return Fail(PackResult::kFailed, text);
    };
    errno = 0;
    if (!m_Output.Write(table.data(), table.size()))
        return writeFailed();

    std::uint64_t running = 0;
    for (const PackEntry& entry : m_Entries) {
        if (m_Reporter.CheckCancelButton())
            return PackResult::kCancelled;
        m_Reporter.SetStatus(entry.name + "を圧縮しています");
        running += entry.packedSize;
        SetBar(running, m_DataLength);
        if (entry.size == 0)
            continue;
        // The directory is written already: a member whose length or packed size differs
        // from it now (changed since the trial) would corrupt the archive.
        std::unique_ptr<std::uint8_t[]> bytes;
        if (!ReadMember(entry.readPath, entry.size, bytes))
            return FailMember(PackResult::kFailed, entry.readPath);
        const std::uint8_t* data = bytes.get();
        std::unique_ptr<std::uint8_t[]> stream;
        if (entry.packedSize != entry.size) {
            std::uint32_t count = 0;
            if (m_Encoder.LzssEncode(bytes.get(), stream, entry.size, count, true) != 0 ||
                count != entry.packedSize)
                return FailMember(PackResult::kFailed, entry.readPath);
            data = stream.get();
        }
        errno = 0;
        if (!m_Output.Write(data, entry.packedSize))
            return writeFailed();
    }

    // The existing archive (found without regard to case), or a link in its place, is the one
    // replaced.
    errno = 0;
    if (!m_Output.Finish() || !m_Output.Replace())
        return writeFailed();
    return PackResult::kPacked;
}

PackResult CPackJob::Run(const std::string& folderArgument)
{
    m_FolderPath = MakeFullPath(folderArgument);
    AddTrailingSeparator(m_FolderPath);
    std::string parent = m_FolderPath;
    if (StripLastPathComponent(parent) != 0)
        return Fail(PackResult::kRefused, "ルートフォルダは圧縮できません. ");
    // C:\work\sample\ gives C:\work\sample.dat
    const std::string folderName = m_FolderPath.substr(parent.size(), m_FolderPath.size() - parent.size() - 1);
    m_OutputPath = parent + folderName + ".dat";
    // The folder and its archive are the names the user gave: each is found as spelt or in
    // another letter case, never as the other character of a shared code, which is another file
    // ("x〜.dat" is not "x～.dat").
    NoteHostMadeNames(parent + folderName);

    if (!CheckOverwrite())
        return PackResult::kRefused;

    m_Reporter.OpenProgress();
    m_ProgressOpen = true;
    m_Reporter.SetRange(0, 100);
    m_Reporter.SetStatus("ファイルを読み込んでいます。");

    PackResult result = SizePass();
    if (result == PackResult::kPacked)
        result = TrialPass();
    if (result == PackResult::kPacked)
        result = WritePass();
    if (result != PackResult::kPacked)
        return result;
    m_Reporter.ShowMessage("フォルダの圧縮に成功しました.\n出力ファイル：" + HostPathForMessage(m_OutputPath), "圧縮成功！",
                           PackMessageKind::kInformation);
    return PackResult::kPacked;
}

}  // namespace

std::uint32_t PackedSizeFor(std::uint32_t size, int encodeResult, std::uint32_t count)
{
    // 64-bit: a 100 MB file has its threshold at 80 MB, not a wrapped product.
    if (encodeResult == 0 && count < std::uint64_t{size} * 80 / 100)
        return count;
    return size;
}

PackResult PackFolder(const std::string& folder, IPackReporter& reporter)
{
    // The encoder's working state is large: keep it off the stack.
    auto job = std::make_unique<CPackJob>(reporter);
    return job->Run(folder);
}
