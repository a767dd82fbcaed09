// Saving into a slot of the page: the header of the save (date, screen thumbnail, the game's
// two save messages as letter pictures) written together with the snapshot, then shown in the
// slot's cell.
#include "foundation/services/SaveSlots.h"
#include "foundation/services/ScreenSize.h"
#include "foundation/services/SystemCore.h"
#include "foundation/services/UserSettings.h"
#include "text/draw/MakeTextCg.h"
#include "text/savepage/QQsvFile.h"

namespace {

// More passes than a message has segments.
constexpr int kMaxSegments = 1 << 20;

// The pixels of a picture's source rectangle, row by row; empty for a picture without any.
std::vector<std::uint32_t> PicturePixels(const QCellControl& cells, int picture, int& width, int& height)
{
    int imageWidth = 0, imageHeight = 0;
    RECT rect{};
    const std::uint32_t* pixels = cells.GetCgPixels(picture, &imageWidth, &imageHeight, &rect);
    width = height = 0;
    if (!pixels || rect.left < 0 || rect.top < 0 || rect.right > imageWidth || rect.bottom > imageHeight ||
        rect.right <= rect.left || rect.bottom <= rect.top)
        return {};
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * imageWidth;
        out.insert(out.end(), row + rect.left, row + rect.right);
    }
    return out;
}

} // namespace

bool QQsvFile::WriteHeader(int slot)
{
    QSaveSlots* slots = GetSaveSlots();
    if (!m_Usable || !slots || slot < 1 || slot > QSaveSlots::kLastSlot)
        return false;
    QCellControl& cells = *m_CellControl;
    const int cell = (slot - 1) % m_SlotCount;
    QSlotHeader header;
    header.date = LocalSaveDate();
    header.thumbnailWidth = m_Svp[2];
    header.thumbnailHeight = m_Svp[3];

    // The letters go into the cell's own letter pictures; a failed save reads the cell again.
    const QScreenSize screen = GetScreenSize();
    const QSystemCore* core = GetSystemCore();
    std::vector<std::vector<std::uint32_t>> letterPixels;
    m_Block.SetArea(0, 0, screen.width, screen.height, false);
    for (int k = 0; k < 2 && core; ++k) {
        m_Block.Reset();
        m_Block.SetDefaultFormat(m_Svx[static_cast<std::size_t>(k)]);
        m_Block.SetText(core->SaveMessage[k], false, false);
        for (int pass = 0; pass < kMaxSegments; ++pass) {
            m_Block.Advance();
            const QTextSegment& segment = m_Block.GetSegment();
            if (segment.Kind == kSegmentFinalMark || segment.Kind == kSegmentNone ||
                header.letters.size() >= static_cast<std::size_t>(kLettersPerCell))
                break;
            if (segment.Kind != kSegmentLetter)
                continue;
            const int picture = LetterCg(cell, static_cast<int>(header.letters.size()));
            MakeTextCg(cells, picture, segment.Style);
            int width = 0, height = 0;
            letterPixels.push_back(PicturePixels(cells, picture, width, height));
            header.letters.push_back({segment.Style.X + m_Svt[static_cast<std::size_t>(2 * k)],
                                      segment.Style.Y + m_Svt[static_cast<std::size_t>(2 * k + 1)], width, height});
        }
        m_Block.Reset();
    }

    int thumbnailWidth = 0, thumbnailHeight = 0;
    std::vector<std::uint32_t> thumbnail = PicturePixels(cells, ScreenThumbnailCg(), thumbnailWidth, thumbnailHeight);
    if (thumbnailWidth != header.thumbnailWidth || thumbnailHeight != header.thumbnailHeight)
        thumbnail.clear();  // written as zero pixels of the page's size
    const std::vector<std::uint8_t> bytes = MakeSlotHeaderBytes(header, thumbnail, letterPixels);
    if (!slots->SaveSlot(slot, bytes)) {
        if (slot - 1 - cell == m_Page * m_SlotCount)
            ShowCell(cell, slot);
        return false;
    }

    // The cell shows the new save at once, and the latest mark moves to it.
    if (slot - 1 - cell != m_Page * m_SlotCount)
        return true;
    const int h = CellHandle(cell);
    const auto [px, py] = m_CellPositions[static_cast<std::size_t>(cell)];
    cells.CopyCg(ThumbnailCg(cell), ScreenThumbnailCg());
    cells.SetHandleCgAt(h, ThumbnailCg(cell), px + m_Svp[0], py + m_Svp[1]);
    ShowDate(cell, header.date);
    const int count = static_cast<int>(header.letters.size());
    for (int j = 0; j < count; ++j)
        PlaceLetter(cell, j, header.letters[static_cast<std::size_t>(j)]);
    ClearLetters(cell, count);
    cells.SetAnime(h + 3, -1);
    m_CellFilled[static_cast<std::size_t>(cell)] = true;
    m_CellKinds[static_cast<std::size_t>(cell)] = kSavedSlot;
    if (QUserSettings* settings = GetUserSettings())
        settings->SaveLatest = slot;
    ShowLatestMark();
    return true;
}
