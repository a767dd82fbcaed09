// The page's cell control plan, opening, the slot cells of a page and the buttons.
//
// Pictures from the first of the plan: the background, one thumbnail per cell, 80 letter
// pictures per cell, the screen thumbnail taken when the save page opens. Draw handles: the
// background, 100 per cell (+0 thumbnail, +1 and +2 the slot number's digits, +3 the empty
// mark, +4 to +19 the date, +20 to +99 the letters), the latest-save mark, the cell buttons,
// the tabs, the return button, the confirmation window and its two digits, OK and Cancel.
#include <algorithm>
#include <optional>
#include <span>

#include "foundation/input/InputState.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/services/InputService.h"
#include "foundation/services/SaveSlots.h"
#include "foundation/services/ScreenSize.h"
#include "foundation/services/SystemCore.h"
#include "foundation/services/UserSettings.h"
#include "platform/fs/HostFile.h"
#include "text/savepage/QQsvFile.h"

namespace {

// The user settings' latest-save slot; 0 without settings.
int& LatestSlot()
{
    // Without user settings the reference points at a function-local static, so the value that
    // OpenPage stores and ShowLatestMark reads is still shared.
    static int none = 0;
    QUserSettings* settings = GetUserSettings();
    return settings ? settings->SaveLatest : none;
}

// Only whether the file opens is tested here; ShowCell checks the content with ReadSlotFile.
bool FileOpens(const std::string& name) { return HostFile::OpenRead(name) != nullptr; }

} // namespace

int QQsvFile::Load(const std::string& fileName)
{
    ResetPage();
    if (!LoadFileAndPictures(fileName))
        return 1;
    // The result is not checked: the grid size this leaves in m_SlotCount decides below.
    ReadPageKeys();
    if (m_SlotCount < 1)
        return 1;  // no usable slot grid: the game has no page
    MakeRecords();
    // 81 pictures per cell (a thumbnail plus 80 letters), plus the background and the screen
    // thumbnail. With 12 cells that is 974.
    m_FirstCg = m_CellControl->AddCgs(81 * m_SlotCount + 2, 0);
    // 101 handles per cell (100 drawn plus its button) and one per tab, plus eight more:
    // background, latest mark, return, the confirmation window and its two digits, OK and Cancel.
    // With 12 cells and 4 pages that is 1224.
    m_FirstHandle = m_CellControl->AddHandles(101 * m_SlotCount + m_PageCount + 8, 0);
    if (m_FirstCg < 0 || m_FirstHandle < 0)
        return 1;
    // Both vectors are sized only here, and every later index by cell relies on their m_SlotCount
    // entries.
    m_CellFilled.assign(static_cast<std::size_t>(m_SlotCount), false);
    m_CellKinds.assign(static_cast<std::size_t>(m_SlotCount), kNoSlotFile);
    QButtonSetDef set;
    set.m_Cancel = true;
    m_CellControl->SetButtonSetDef(set);
    m_CellControl->SetSoundEffects(m_ScriptFile);
    // m_Usable is set only after every failure return, so Activate, OpenPage and WriteHeader do
    // nothing for a page that failed to load.
    m_Usable = true;
    return 0;
}

void QQsvFile::Activate()
{
    if (!m_Usable)
        return;
    m_Busy = true;
    // OpenPage leaves input off; the page takes input only from here on.
    m_InputEnabled = true;
    m_CellControl->EnableButtons(true);
}

void QQsvFile::OpenPage(int mode)
{
    if (!m_Usable || mode < 0 || mode > 3)
        return;
    QCellControl& cells = *m_CellControl;
    m_Mode = mode;
    m_Busy = true;
    m_InputEnabled = false;
    // Hides the confirmation window left from an earlier opening.
    cells.SetAnime(ConfirmHandle(), -1);
    // Only the save page captures the screen, at m_Svp[2] by m_Svp[3] with the core's mosaic
    // setting (0 without a core); WriteHeader reads this picture back.
    if (mode == 1) {
        const QSystemCore* core = GetSystemCore();
        cells.CaptureScreenCg(ScreenThumbnailCg(), m_Svp[2], m_Svp[3], core ? core->SaveMosaic : 0);
    }
    cells.LoadCg(BackgroundCg(), m_Backgrounds[static_cast<std::size_t>(mode)]);
    cells.SetHandleCgAt(m_FirstHandle, BackgroundCg(), 0, 0);
    // ClearCells also drops all buttons, so each branch below binds the buttons it needs.
    ClearCells();
    // The quick modes skip the slot list and go straight to confirmation. Nothing is drawn here
    // when AsksInBox holds.
    if (mode >= 2) {
        if (!AsksInBox())
            ShowConfirm(mode, 0);
        m_SubState = kConfirm;
        return;
    }
    const int newest = FindNewestSlot();
    // The newest slot is stored as the latest, so the latest mark follows it.
    LatestSlot() = newest;
    // Opens on the page that holds the newest save: with 12 cells, slot 27 gives page 2; with no
    // save, page 0.
    const int page = newest > 0 ? (newest - 1) / m_SlotCount : 0;
    // Falls back to page 0 when that page would reach past the last slot.
    if (!LoadPage(page))
        LoadPage(0);
    BindButtons();
    // On the load page the mouse goes to the newest save's cell (slot 27 with 12 cells is button
    // 202); otherwise it goes to the current page's tab.
    if (mode == 0 && newest > 0)
        MoveMouseToButton(kFirstCellButton + (newest - 1) % m_SlotCount, mode);
    else
        MoveMouseToButton(kFirstTabButton + m_Page, mode);
    m_SubState = kSlotList;
}

bool QQsvFile::LoadPage(int page)
{
    // Slots count from 1: page 2 with 12 cells shows slots 25 to 36.
    const int first = page * m_SlotCount + 1;
    // The whole page must fit within the last slot. With 12 cells, page 8 would end at slot 108
    // and is refused, leaving m_Page and the cells as they were.
    if (page < 0 || first + m_SlotCount - 1 > QSaveSlots::kLastSlot) {
        g_ErrorLog.Printf("Err. QQsvFile::LoadPage() セーブ・ファイル数が100以上");
        return false;
    }
    // m_Page is set before the cells, so ShowLatestMark and WriteHeader see the new page.
    m_Page = page;
    for (int i = 0; i < m_SlotCount; ++i)
        ShowCell(i, first + i);
    ShowLatestMark();
    SetNavigation(page);
    BindCellButtons();
    return true;
}

void QQsvFile::PlayAt(int handle, int anime, int x, int y)
{
    QCellControl& cells = *m_CellControl;
    cells.SetAnime(handle, anime);
    // A negative anime only hides the handle; the position and play steps are skipped.
    if (anime < 0)
        return;
    cells.SetAnimePosition(handle, x, y);
    cells.PlayAnime(handle);
}

void QQsvFile::ShowCell(int cell, int slot)
{
    QCellControl& cells = *m_CellControl;
    const int h = CellHandle(cell);
    const auto [px, py] = m_CellPositions[static_cast<std::size_t>(cell)];
    // The tens digit is hidden below slot 10, and each digit is an anime counted from m_Svf[3],
    // with the ones digit m_Svf[2] to the right. Slot 27 plays m_Svf[3]+2 and then m_Svf[3]+7.
    PlayAt(h + 1, slot < 10 ? -1 : m_Svf[3] + slot / 10, px + m_Svf[0], py + m_Svf[1]);
    PlayAt(h + 2, m_Svf[3] + slot % 10, px + m_Svf[0] + m_Svf[2], py + m_Svf[1]);

    const std::string name = SaveSlotFileName(slot);
    bool filled = false;
    QSlotKind kind = kNoSlotFile;
    // A file that opens but does not read, or whose thumbnail size differs from the page's, is
    // logged and shown empty, while its kind still records what it holds.
    if (!name.empty() && FileOpens(name)) {
        const std::optional<QSlotFile> file = ReadSlotFile(name);
        kind = file ? kSavedSlot : kUnreadableSlot;
        if (file && file->header.thumbnailWidth == m_Svp[2] && file->header.thumbnailHeight == m_Svp[3]) {
            const QSlotHeader& header = file->header;
            ShowDate(cell, header.date);
            std::span<const std::uint8_t> pixels(file->bytes);
            // The pixels follow the fixed header: first the thumbnail, then each letter in header
            // order. at moves on by what each read consumed.
            std::size_t at = kSlotHeaderBytes;
            at += static_cast<std::size_t>(cells.ReadCgPixels(ThumbnailCg(cell), header.thumbnailWidth,
                                                               header.thumbnailHeight, false, pixels.subspan(at)));
            cells.SetHandleCgAt(h, ThumbnailCg(cell), px + m_Svp[0], py + m_Svp[1]);
            const int count = static_cast<int>(header.letters.size());
            for (int j = 0; j < count; ++j) {
                const QSaveLetterRecord& letter = header.letters[static_cast<std::size_t>(j)];
                at += static_cast<std::size_t>(
                    cells.ReadCgPixels(LetterCg(cell, j), letter.width, letter.height, true, pixels.subspan(at)));
                PlaceLetter(cell, j, letter);
            }
            // Letter pictures past this save's count are released, so a shorter message leaves
            // none of the old letters behind.
            ClearLetters(cell, count);
            // +3 is the empty mark, hidden for a filled cell.
            cells.SetAnime(h + 3, -1);
            filled = true;
        } else {
            g_ErrorLog.Printf("エラー(1)：セーブファイルが壊れています.");
        }
    }
    if (!filled)
        ShowEmptyCell(cell);
    m_CellFilled[static_cast<std::size_t>(cell)] = filled;
    m_CellKinds[static_cast<std::size_t>(cell)] = kind;
    QButtonDef& button = m_CellButtons[static_cast<std::size_t>(cell)];
    // The load page's empty pair marks the cells without a save to show: no file, or one whose
    // header cannot be read (chosen all the same, so that its load says what is wrong with it).
    const bool emptyOnLoadPage = kind != kSavedSlot && m_Mode == 0;
    button.m_Animes[kButtonPressed] = emptyOnLoadPage ? m_Svs[8] : m_Svs[5];
    button.m_Sounds[kSoundPress] = button.m_Sounds[kSoundPressChecked] = emptyOnLoadPage ? m_Svs[9] : m_Svs[7];
}

bool QQsvFile::AsksBeforeActing(int cell) const
{
    // A cell outside the grid never asks.
    if (cell < 0 || cell >= int(m_CellKinds.size()))
        return false;
    const QSlotKind kind = m_CellKinds[static_cast<std::size_t>(cell)];
    // A file whose header cannot be read is still asked for: the load then says what is wrong
    // with it, where doing nothing would let the player think the save gone.
    return kind != kNoSlotFile;
}

void QQsvFile::ShowEmptyCell(int cell)
{
    QCellControl& cells = *m_CellControl;
    const int h = CellHandle(cell);
    const auto [px, py] = m_CellPositions[static_cast<std::size_t>(cell)];
    // Clears the thumbnail handle and releases its picture, then hides the 16 date digits (+4 to
    // +19). The slot-number digits at +1 and +2 keep what ShowCell set, and the empty mark plays
    // at m_Svu's place.
    cells.SetHandleCg(h, -1);
    cells.ReleaseCg(ThumbnailCg(cell));
    ClearLetters(cell, 0);
    for (int k = 0; k < 16; ++k)
        cells.SetAnime(h + 4 + k, -1);
    PlayAt(h + 3, m_Svu[2], px + m_Svu[0], py + m_Svu[1]);
}

void QQsvFile::ClearLetters(int cell, int from)
{
    QCellControl& cells = *m_CellControl;
    // Letter j sits at handle +20+j and picture LetterCg(cell, j). Both are cleared up to the 80
    // of the plan.
    for (int j = from; j < kLettersPerCell; ++j) {
        cells.SetHandleCg(CellHandle(cell) + 20 + j, -1);
        cells.ReleaseCg(LetterCg(cell, j));
    }
}

void QQsvFile::PlaceLetter(int cell, int j, const QSaveLetterRecord& letter)
{
    QCellControl& cells = *m_CellControl;
    const int handle = CellHandle(cell) + 20 + j;
    const auto [px, py] = m_CellPositions[static_cast<std::size_t>(cell)];
    // The sums are made in 64 bits so that a large stored place cannot wrap before the test. The
    // test adds the control's origin and keeps a letter with any pixel on screen. For example, px
    // 100, letter x -120, width 30 and origin 0 give left -20 and right edge 10 > 0, so the letter
    // is shown.
    const std::int64_t x = std::int64_t{px} + letter.x;
    const std::int64_t y = std::int64_t{py} + letter.y;
    const QScreenSize screen = GetScreenSize();
    const std::int64_t left = x + cells.GetOriginX(), top = y + cells.GetOriginY();
    if (left + letter.width > 0 && left < screen.width && top + letter.height > 0 && top < screen.height)
        cells.SetHandleCgAt(handle, LetterCg(cell, j), static_cast<int>(x), static_cast<int>(y));
    else
        cells.SetHandleCg(handle, -1);
}

void QQsvFile::ShowDate(int cell, const QSaveDate& date)
{
    const int h = CellHandle(cell);
    const auto [px, py] = m_CellPositions[static_cast<std::size_t>(cell)];
    // MakeDateDigits gives 16 anime numbers, one for each handle +4 to +19, placed m_Svd[2] apart
    // starting at the cell's m_Svd[0], m_Svd[1].
    const std::array<int, 16> digits = MakeDateDigits(date, m_Svd[3], m_Svd[4], m_Svd[5]);
    for (int k = 0; k < 16; ++k)
        PlayAt(h + 4 + k, digits[static_cast<std::size_t>(k)], px + m_Svd[0] + k * m_Svd[2], py + m_Svd[1]);
}

void QQsvFile::ShowLatestMark()
{
    const int latest = LatestSlot();
    // With 12 cells, latest slot 27 is cell 2 on page 2. On page 1 it would be cell 14, out of
    // range, so the mark is hidden.
    const int cell = latest - 1 - m_Page * m_SlotCount;
    if (latest >= 1 && cell >= 0 && cell < m_SlotCount) {
        const auto [px, py] = m_CellPositions[static_cast<std::size_t>(cell)];
        PlayAt(LatestMarkHandle(), m_Svn[2], px + m_Svn[0], py + m_Svn[1]);
    } else {
        m_CellControl->SetAnime(LatestMarkHandle(), -1);
    }
}

void QQsvFile::ClearCells()
{
    QCellControl& cells = *m_CellControl;
    // Besides the thumbnail and letters, hides handles +1 to +19 of each cell and resets the kinds
    // to no file, so AsksBeforeActing says no until ShowCell runs again.
    cells.ClearButtons();
    for (int i = 0; i < m_SlotCount; ++i) {
        const int h = CellHandle(i);
        cells.SetHandleCg(h, -1);
        cells.ReleaseCg(ThumbnailCg(i));
        ClearLetters(i, 0);
        for (int k = 1; k < 20; ++k)
            cells.SetAnime(h + k, -1);
        m_CellFilled[static_cast<std::size_t>(i)] = false;
        m_CellKinds[static_cast<std::size_t>(i)] = kNoSlotFile;
    }
    cells.SetAnime(LatestMarkHandle(), -1);
    cells.SetAnime(ReturnHandle(), -1);
    for (int i = 0; i < m_SlotCount; ++i)
        cells.SetAnime(CellButtonHandle(i), -1);
    for (int p = 0; p < m_PageCount; ++p)
        cells.SetAnime(TabHandle(p), -1);
    for (int k = 0; k < 3; ++k)
        cells.SetAnime(ConfirmHandle() + k, -1);
    cells.SetAnime(OkHandle(), -1);
    cells.SetAnime(CancelHandle(), -1);
}

void QQsvFile::BindCellButtons()
{
    // Run after each page load, so the control is bound to the m_CellButtons records that ShowCell
    // has just changed.
    for (int i = 0; i < m_SlotCount; ++i)
        m_CellControl->SetButton(CellButtonHandle(i), &m_CellButtons[static_cast<std::size_t>(i)]);
}

void QQsvFile::BindButtons()
{
    QCellControl& cells = *m_CellControl;
    // Binds the return button, each tab unchecked and then the cells; the current tab is checked
    // by its button number, kFirstTabButton + m_Page.
    cells.ClearButtons();
    cells.SetButton(ReturnHandle(), &m_ReturnButton);
    for (int p = 0; p < m_PageCount; ++p) {
        m_TabButtons[static_cast<std::size_t>(p)].m_Checked = false;
        cells.SetButton(TabHandle(p), &m_TabButtons[static_cast<std::size_t>(p)]);
    }
    BindCellButtons();
    cells.SetButtonChecked(kFirstTabButton + m_Page, true);
}

void QQsvFile::SetNavigation(int page)
{
    const int tab = kFirstTabButton + page;
    const int firstTab = m_PageCount > 0 ? kFirstTabButton : kReturnButton;
    const int lastTab = m_PageCount > 0 ? kFirstTabButton + m_PageCount - 1 : kReturnButton;
    // Neighbour entries 8, 2, 4 and 6 are up, down, left and right. A nonzero m_TabDirection
    // stacks the tabs: they chain up and down and step sideways into the first cell. Otherwise
    // they chain left and right and step up or down into it.
    const bool stacked = m_TabDirection != 0;
    const auto setNeighbours = [](QButtonDef& button, int up, int down, int left, int right) {
        button.m_Neighbours[8] = up;
        button.m_Neighbours[2] = down;
        button.m_Neighbours[4] = left;
        button.m_Neighbours[6] = right;
    };
    if (stacked)
        setNeighbours(m_ReturnButton, lastTab, firstTab, kFirstCellButton, kFirstCellButton);
    else
        setNeighbours(m_ReturnButton, kFirstCellButton, kFirstCellButton, lastTab, firstTab);
    for (int p = 0; p < m_PageCount; ++p) {
        // The tab chain wraps through the return button at both ends: with 4 pages it runs return,
        // 100, 101, 102, 103, return.
        const int before = p == 0 ? kReturnButton : kFirstTabButton + p - 1;
        const int after = p == m_PageCount - 1 ? kReturnButton : kFirstTabButton + p + 1;
        QButtonDef& button = m_TabButtons[static_cast<std::size_t>(p)];
        if (stacked)
            setNeighbours(button, before, after, kFirstCellButton, kFirstCellButton);
        else
            setNeighbours(button, kFirstCellButton, kFirstCellButton, before, after);
    }
    // Cells at a grid edge lead to the current tab, sideways when the tabs are stacked and
    // vertically otherwise; -1 leaves the other axis without a move.
    const int side = stacked ? tab : -1;
    const int vertical = stacked ? -1 : tab;
    const int columns = m_Svl[4], rows = m_Svl[5];
    const int last = m_SlotCount - 1;
    for (int i = 0; i < m_SlotCount; ++i) {
        QButtonDef& button = m_CellButtons[static_cast<std::size_t>(i)];
        const int cell = kFirstCellButton + i;
        // Order 0 fills rows first, so up and down are a column count apart, while left and right
        // run on through the row ends. With 4 columns and 3 rows, cell 5 gets up 201, down 209,
        // left 204 and right 206. The other order swaps the roles, with neighbours a row count
        // apart.
        if (m_GridOrder == 0) {
            const int row = i / columns;
            setNeighbours(button, row > 0 ? cell - columns : vertical, row + 1 < rows ? cell + columns : vertical,
                          i > 0 ? cell - 1 : side, i < last ? cell + 1 : side);
        } else {
            const int column = i / rows;
            setNeighbours(button, i > 0 ? cell - 1 : vertical, i < last ? cell + 1 : vertical,
                          column > 0 ? cell - rows : side, column + 1 < columns ? cell + rows : side);
        }
    }
    QCellControl& cells = *m_CellControl;
    const auto apply = [&cells](const QButtonDef& button) {
        cells.SetButtonNeighbours(button.m_Number, button.m_Neighbours[8], button.m_Neighbours[2],
                                  button.m_Neighbours[4], button.m_Neighbours[6]);
    };
    // Only the return and tab records are passed to the control here; the cell records are not.
    apply(m_ReturnButton);
    for (const QButtonDef& button : m_TabButtons)
        apply(button);
    QButtonSetDef set;
    set.m_Cancel = true;
    // Every first move, in any of the four directions, starts at the current tab.
    for (int direction : {2, 4, 6, 8})
        set.m_FirstButtons[static_cast<std::size_t>(direction)] = tab;
    cells.SetButtonSetDef(set);
}

void QQsvFile::MoveMouseToButton(int button, int mode)
{
    const QButtonDef* record = nullptr;
    if (button == kReturnButton)
        record = &m_ReturnButton;
    else if (button >= kFirstTabButton && button < kFirstTabButton + m_PageCount)
        record = &m_TabButtons[static_cast<std::size_t>(button - kFirstTabButton)];
    else if (button >= kFirstCellButton && button < kFirstCellButton + m_SlotCount)
        record = &m_CellButtons[static_cast<std::size_t>(button - kFirstCellButton)];
    else if ((button == kOkButton || button == kCancelButton) && mode >= 0 && mode < 4)
        record = button == kOkButton ? &m_OkButtons[static_cast<std::size_t>(mode)]
                                     : &m_CancelButtons[static_cast<std::size_t>(mode)];
    if (!record)
        return;
    // Aims at the centre of the hit box in screen coordinates. A point left of or above the screen
    // is not moved to.
    const int x = record->m_X + record->m_HitWidth / 2 + m_CellControl->GetOriginX();
    const int y = record->m_Y + record->m_HitHeight / 2 + m_CellControl->GetOriginY();
    if (x >= 0 && y >= 0)
        if (QInputState* input = GetInputState())
            input->MoveMouse(x, y, 50, 5);
}

void QQsvFile::ShowConfirm(int mode, int slot)
{
    QCellControl& cells = *m_CellControl;
    const QConfirmWindow& window = m_Confirm[static_cast<std::size_t>(mode)];
    PlayAt(ConfirmHandle(), window.anime, window.x, window.y);
    // Only the load and save modes name a slot, with digits placed as in ShowCell from the
    // window's digitBase; the quick modes hide both digits.
    if (mode < 2) {
        PlayAt(ConfirmHandle() + 1, slot < 10 ? -1 : window.digitBase + slot / 10, window.digitX, window.digitY);
        PlayAt(ConfirmHandle() + 2, window.digitBase + slot % 10, window.digitX + window.digitDistance, window.digitY);
    } else {
        cells.SetAnime(ConfirmHandle() + 1, -1);
        cells.SetAnime(ConfirmHandle() + 2, -1);
    }
    // While confirming, only OK and Cancel are bound, and the mouse goes to OK.
    cells.ClearButtons();
    cells.SetButton(OkHandle(), &m_OkButtons[static_cast<std::size_t>(mode)]);
    cells.SetButton(CancelHandle(), &m_CancelButtons[static_cast<std::size_t>(mode)]);
    MoveMouseToButton(kOkButton, mode);
}

int QQsvFile::FindNewestSlot()
{
    const int latest = LatestSlot();
    // OpenPage stores -1 when no save was found, and from then on this returns -1 at once until
    // WriteHeader stores a saved slot.
    if (latest < 0)
        return -1;
    // The search stops at the pages' reach or the last slot, whichever is smaller: 4 pages of 12
    // reach slot 48.
    const int last = std::min(m_PageCount * m_SlotCount, QSaveSlots::kLastSlot);
    const auto header = [&](int slot) {
        const std::string name = SaveSlotFileName(slot);
        return name.empty() ? std::nullopt : ReadSlotHeader(name);
    };
    // A stored latest slot whose header still reads is kept without a scan.
    if (latest > 0 && latest <= last && header(latest))
        return latest;
    int newest = -1;
    QSaveDate newestDate{};
    for (int slot = 1; slot <= last; ++slot) {
        const std::optional<QSlotHeader> found = header(slot);
        // The scan runs upward from slot 1, so if IsSameOrLater holds for equal dates, the higher
        // slot wins a tie.
        if (found && (newest < 0 || IsSameOrLater(found->date, newestDate))) {
            newest = slot;
            newestDate = found->date;
        }
    }
    return newest;
}
