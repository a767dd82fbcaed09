#pragma once
// The header at the start of save slots 1 to 99: 512 little-endian 32-bit words (the byte
// offset of the saved game, the date and time of the save, the thumbnail's size, the letter
// pictures' places and sizes), then the thumbnail's pixels and the letter pictures' pixels
// (0xAARRGGBB words, rows from the top), then the saved game at the offset of word 0.
#include "foundation/services/SaveSlots.h"
#include "foundation/services/ScreenSize.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::size_t kSlotHeaderBytes = QSaveSlots::kHeaderBytes;
constexpr int kSlotHeaderWords = static_cast<int>(kSlotHeaderBytes / 4);
constexpr int kMaxSaveLetters = 80;
// The largest thumbnail side a slot holds, whatever the game's screen: the page scales its screen
// to the thumbnail, up too. At the largest screen's side, a thumbnail never costs more than a
// game of that screen already pays.
constexpr int kLargestThumbnailSide = kLargestScreenSide;
// The largest letter picture side a slot holds: a save message's letter may be larger than the
// game's screen (a letter size up to 1024 on a 640 x 480 screen), and its slot must read back.
constexpr int kLargestLetterSide = kLargestScreenSide;

// Year, month, day, hour, minute, second.
using QSaveDate = std::array<int, 6>;

struct QSaveLetterRecord {
    int x = 0;  // relative to the slot cell
    int y = 0;
    int width = 0;
    int height = 0;
};

struct QSlotHeader {
    QSaveDate date{};
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
    std::vector<QSaveLetterRecord> letters;

    // Bytes from the start of the file to the saved game: header, thumbnail and letters.
    std::uint64_t GameOffset() const;
};

// The local date and time now.
QSaveDate LocalSaveDate();

// The header and its pixels as they start a slot file; the pixel lists hold width x height
// words each (a shorter list is padded with zero pixels, so word 0 stays true).
std::vector<std::uint8_t> MakeSlotHeaderBytes(const QSlotHeader& header, std::span<const std::uint32_t> thumbnail,
                                              const std::vector<std::vector<std::uint32_t>>& letters);

// The header of a slot file of fileSize bytes from its first 2048 bytes; none when the file is
// shorter than the header, a count or size is out of range (more than 80 letters, a thumbnail
// side past kLargestThumbnailSide, a letter side past kLargestLetterSide), or word 0 is not the
// header's own length or does not lie inside the file. Letter places are any; the page checks
// them against its cell.
std::optional<QSlotHeader> ParseSlotHeader(std::span<const std::uint8_t> bytes, std::uint64_t fileSize);

// A whole slot file's header and the bytes up to the saved game; none when it cannot be read or
// its header is bad (see ParseSlotHeader).
struct QSlotFile {
    QSlotHeader header;
    std::vector<std::uint8_t> bytes;  // from the start of the file to the saved game
};
std::optional<QSlotFile> ReadSlotFile(const std::string& name);
// Only the header; none as ReadSlotFile.
std::optional<QSlotHeader> ReadSlotHeader(const std::string& name);

// The animations of the sixteen date cells: year digits, separator 1, month, separator 1, day,
// nothing, hour, separator 2, minute (the seconds are not shown).
std::array<int, 16> MakeDateDigits(const QSaveDate& date, int digitBase, int separator1, int separator2);

// Whether date a is the same as or later than b.
bool IsSameOrLater(const QSaveDate& a, const QSaveDate& b);
