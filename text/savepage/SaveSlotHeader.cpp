/*
 * Writes and reads the fixed header that starts a save slot file, and turns its date into date
 * cell animations. MakeSlotHeaderBytes puts words at fixed indices: 0 is the game offset, 1 to 6
 * the date, 7 and 8 the thumbnail size, 9 the letter count, and four words per letter from 16 on.
 * It then appends the pixels. ParseSlotHeader reads the same indices and accepts the header only
 * when word 0 equals GameOffset recomputed from the sizes it read. ReadSlotFile and ReadSlotHeader
 * read the header from a host file and parse it.
 */
#include "text/savepage/SaveSlotHeader.h"

#include <ctime>
#include <memory>

#include "platform/fs/HostFile.h"

namespace {

// Stores the word least significant byte first at byte position at. The vector must already reach
// at + 4.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

std::uint32_t WordAt(std::span<const std::uint8_t> bytes, std::size_t index)
{
    const std::uint8_t* p = &bytes[index * 4];
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// Appends count pixels as little-endian words and takes zero for each index past the list's end,
// so the bytes written depend only on the sizes in the header.
void AppendPixels(std::vector<std::uint8_t>& bytes, std::span<const std::uint32_t> pixels, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t pixel = i < pixels.size() ? pixels[i] : 0;
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<std::uint8_t>(pixel >> (8 * b)));
    }
}

// A size whose sides are 0 up to the given one.
bool SizeFits(std::uint32_t width, std::uint32_t height, int largestSide)
{
    return width <= std::uint32_t(largestSide) && height <= std::uint32_t(largestSide);
}

} // namespace

std::uint64_t QSlotHeader::GameOffset() const
{
    // For example, a 160 x 120 thumbnail with no letters gives 4 * (512 + 19200) = 78848 bytes.
    // The products are taken in 64 bits.
    std::uint64_t words = kSlotHeaderWords + std::uint64_t(thumbnailWidth) * std::uint64_t(thumbnailHeight);
    for (const QSaveLetterRecord& letter : letters)
        words += std::uint64_t(letter.width) * std::uint64_t(letter.height);
    return 4 * words;
}

QSaveDate LocalSaveDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX call that fills the caller's tm. tm_year counts from 1900 and
    // tm_mon from 0, hence the corrections.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::vector<std::uint8_t> MakeSlotHeaderBytes(const QSlotHeader& header, std::span<const std::uint32_t> thumbnail,
                                              const std::vector<std::vector<std::uint32_t>>& letters)
{
    std::vector<std::uint8_t> bytes(kSlotHeaderBytes, 0);
    bytes.reserve(static_cast<std::size_t>(header.GameOffset()));  // a large thumbnail grows it once
    PutWord(bytes, 0, static_cast<std::uint32_t>(header.GameOffset()));
    for (int i = 0; i < 6; ++i)
        PutWord(bytes, 4 * (1 + i), static_cast<std::uint32_t>(header.date[i]));
    PutWord(bytes, 28, static_cast<std::uint32_t>(header.thumbnailWidth));
    PutWord(bytes, 32, static_cast<std::uint32_t>(header.thumbnailHeight));
    PutWord(bytes, 36, static_cast<std::uint32_t>(header.letters.size()));
    for (std::size_t j = 0; j < header.letters.size(); ++j) {
        const QSaveLetterRecord& letter = header.letters[j];
        // Letter j takes words 16 + 4j to 19 + 4j. Words 10 to 15 stay zero from the vector's
        // initial fill.
        const std::size_t at = 4 * (16 + 4 * j);
        PutWord(bytes, at, static_cast<std::uint32_t>(letter.x));
        PutWord(bytes, at + 4, static_cast<std::uint32_t>(letter.y));
        PutWord(bytes, at + 8, static_cast<std::uint32_t>(letter.width));
        PutWord(bytes, at + 12, static_cast<std::uint32_t>(letter.height));
    }
    // The thumbnail's pixels follow the header directly, then each letter's pixels in header
    // order, matching the sum in GameOffset.
    AppendPixels(bytes, thumbnail, std::uint64_t(header.thumbnailWidth) * std::uint64_t(header.thumbnailHeight));
    for (std::size_t j = 0; j < header.letters.size(); ++j) {
        const std::span<const std::uint32_t> pixels =
            j < letters.size() ? std::span<const std::uint32_t>(letters[j]) : std::span<const std::uint32_t>();
        AppendPixels(bytes, pixels, std::uint64_t(header.letters[j].width) * std::uint64_t(header.letters[j].height));
    }
    return bytes;
}

std::optional<QSlotHeader> ParseSlotHeader(std::span<const std::uint8_t> bytes, std::uint64_t fileSize)
{
    if (bytes.size() < kSlotHeaderBytes || fileSize < kSlotHeaderBytes)
        return std::nullopt;
    QSlotHeader header;
    for (int i = 0; i < 6; ++i)
        header.date[i] = static_cast<int>(WordAt(bytes, 1 + i));
    const std::uint32_t width = WordAt(bytes, 7);
    const std::uint32_t height = WordAt(bytes, 8);
    const std::uint32_t count = WordAt(bytes, 9);
    // Sizes are checked as unsigned words, so a negative side written from an int reads as a huge
    // one and is refused.
    if (!SizeFits(width, height, kLargestThumbnailSide) || count > kMaxSaveLetters)
        return std::nullopt;
    header.thumbnailWidth = static_cast<int>(width);
    header.thumbnailHeight = static_cast<int>(height);
    for (std::uint32_t j = 0; j < count; ++j) {
        // With at most 80 letters, the last word read is 16 + 4 * 79 + 3 = 335, which lies inside
        // the header.
        const std::size_t at = 16 + 4 * j;
        const std::uint32_t letterWidth = WordAt(bytes, at + 2);
        const std::uint32_t letterHeight = WordAt(bytes, at + 3);
        if (!SizeFits(letterWidth, letterHeight, kLargestLetterSide))
            return std::nullopt;
        header.letters.push_back({static_cast<int>(WordAt(bytes, at)), static_cast<int>(WordAt(bytes, at + 1)),
                                  static_cast<int>(letterWidth), static_cast<int>(letterHeight)});
    }
    const std::uint64_t offset = WordAt(bytes, 0);
    // Word 0 must equal the length the sizes imply, and the saved game must start before the
    // file's end, so at least one byte of it exists.
    if (offset != header.GameOffset() || offset >= fileSize)
        return std::nullopt;
    return header;
}

std::optional<QSlotFile> ReadSlotFile(const std::string& name)
{
    std::unique_ptr<HostFile> file = HostFile::OpenRead(name);
    std::uint64_t size = 0;
    if (!file || !file->Size(size) || size < kSlotHeaderBytes)
        return std::nullopt;
    QSlotFile slot;
    slot.bytes.resize(kSlotHeaderBytes);
    if (!file->ReadExact(slot.bytes.data(), kSlotHeaderBytes))
        return std::nullopt;
    std::optional<QSlotHeader> header = ParseSlotHeader(slot.bytes, size);
    if (!header)
        return std::nullopt;
    // The offset was checked against the file's size.
    slot.bytes.resize(static_cast<std::size_t>(header->GameOffset()));
    // The header bytes already read stay at the front, and the thumbnail and letters up to the
    // saved game are read in behind them.
    if (!file->ReadExact(slot.bytes.data() + kSlotHeaderBytes, slot.bytes.size() - kSlotHeaderBytes))
        return std::nullopt;
    slot.header = std::move(*header);
    return slot;
}

std::optional<QSlotHeader> ReadSlotHeader(const std::string& name)
{
    std::unique_ptr<HostFile> file = HostFile::OpenRead(name);
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes(kSlotHeaderBytes);
    if (!file || !file->Size(size) || size < kSlotHeaderBytes || !file->ReadExact(bytes.data(), bytes.size()))
        return std::nullopt;
    return ParseSlotHeader(bytes, size);
}

std::array<int, 16> MakeDateDigits(const QSaveDate& date, int b, int s1, int s2)
{
    // Each cell is the digit base plus one decimal digit. Hour 9 and minute 5 give b + 0, b + 9,
    // s2, b + 0, b + 5 at indices 11 to 15. Index 10 is -1, the gap between day and hour.
    const auto tens = [&](int value) { return b + (value / 10) % 10; };
    const auto ones = [&](int value) { return b + value % 10; };
    const int year = date[0];
    return {b + (year / 1000) % 10, b + (year / 100) % 10, tens(year), ones(year), s1,
            tens(date[1]), ones(date[1]), s1, tens(date[2]), ones(date[2]), -1,
            tens(date[3]), ones(date[3]), s2, tens(date[4]), ones(date[4])};
}

bool IsSameOrLater(const QSaveDate& a, const QSaveDate& b)
{
    // std::array compares element by element from the first, and the date runs from year to
    // second, so this orders by time.
    return a >= b;
}
