#pragma once
// Kind 8 (".qsv"): the save/load page of the system layer. Opened in mode 0 (load page),
// 1 (save page), 2 (quick-load confirmation) or 3 (quick-save confirmation), it shows the save
// slots 1 to 99 a page of C cells at a time (thumbnail, slot number, date and the save
// messages of each slot, read from the slot files' headers), page tabs and a return button;
// choosing a slot confirms, shows a busy effect and loads or saves through the save slots.
// Busy while open: the layer manager keeps the system layer up until it is not.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "layers/buttons/QButtonDef.h"
#include "layers/contents/QCellContent.h"
#include "text/block/QTextBlock.h"
#include "text/savepage/SaveSlotHeader.h"

class QQsvFile : public QCellContent {
public:
    // Button numbers of the page.
    static constexpr int kReturnButton = 0;
    static constexpr int kFirstTabButton = 100;
    static constexpr int kFirstCellButton = 200;
    static constexpr int kOkButton = 300;
    static constexpr int kCancelButton = 301;
    static constexpr int kLettersPerCell = 80;

    QQsvFile() { ResetPage(); }

    // 0 when the page can be used; 1 when the file cannot be read or its slot grid is unusable
    // (columns or rows below 1, more than 99 cells).
    int Load(const std::string& fileName) override;
    bool IsBusy() override { return m_Busy; }
    void Step() override { Update(); }
    void EnableInput() override { Activate(); }
    void OpenPage(int mode) override;

    void ResetPage();
    // False after the log line when a key is missing or short.
    bool ReadPageKeys();
    void Activate();
    void Update();
    // Shows page p; false (nothing changed) when its last slot would be 100 or more.
    bool LoadPage(int page);
    void ClearCells();
    void BindButtons();
    void SetNavigation(int page);
    void MoveMouseToButton(int button, int mode);
    void ShowConfirm(int mode, int slot);
    // Writes slot 1..99 with its header (date, screen thumbnail, save messages) and the
    // snapshot, and shows it in its cell; false (the cell and the old file as they were) when
    // nothing was written.
    bool WriteHeader(int slot);
    // The newest save among slots 1..min(P x C, 99), -1 when none.
    int FindNewestSlot();

    int GetSlotCount() const { return m_SlotCount; }
    int GetPageCount() const { return m_PageCount; }
    int GetCurrentPage() const { return m_Page; }
    int GetMode() const { return m_Mode; }
    int GetSubState() const { return m_SubState; }
    bool IsCellFilled(int cell) const { return cell >= 0 && cell < int(m_CellFilled.size()) && m_CellFilled[size_t(cell)]; }
    // Draw handles of the plan (see the .cpp): cell i's first handle, the latest-save mark.
    int CellHandle(int cell) const { return m_FirstHandle + 1 + 100 * cell; }
    int LatestMarkHandle() const { return m_FirstHandle + 100 * m_SlotCount + 1; }

private:
    // Sub-states of the open page.
    enum { kSlotList = 0, kConfirm = 1, kBusyFadeIn = 2, kAct = 3 };

    // What a cell's slot file holds: nothing, a header that cannot be read, or a save (shown
    // filled only when its thumbnail has the page's size).
    enum QSlotKind { kNoSlotFile, kUnreadableSlot, kSavedSlot };

    struct QConfirmWindow {
        int x = 0, y = 0, width = 0, height = 0, anime = -1;
        int digitX = 0, digitY = 0, digitDistance = 0, digitBase = -1;
    };

    int BackgroundCg() const { return m_FirstCg; }
    int ThumbnailCg(int cell) const { return m_FirstCg + 1 + cell; }
    int LetterCg(int cell, int letter) const { return m_FirstCg + 1 + m_SlotCount + kLettersPerCell * cell + letter; }
    int ScreenThumbnailCg() const { return m_FirstCg + 1 + 81 * m_SlotCount; }
    int CellButtonHandle(int cell) const { return m_FirstHandle + 100 * m_SlotCount + 2 + cell; }
    int TabHandle(int page) const { return m_FirstHandle + 101 * m_SlotCount + 2 + page; }
    int ReturnHandle() const { return m_FirstHandle + 101 * m_SlotCount + m_PageCount + 2; }
    int ConfirmHandle() const { return ReturnHandle() + 1; }
    int OkHandle() const { return ReturnHandle() + 4; }
    int CancelHandle() const { return ReturnHandle() + 5; }

    bool ReadGridKeys();
    bool ReadCellKeys();
    bool ReadConfirmKeys();
    void MakeRecords();
    // One slot cell from its file, or empty.
    void ShowCell(int cell, int slot);
    void ShowEmptyCell(int cell);
    void ClearLetters(int cell, int from);
    // Shows letter picture j of a cell at its place relative to the cell. A letter that would
    // not show on the screen there (a crafted place, far enough to overflow) is left out.
    void PlaceLetter(int cell, int j, const QSaveLetterRecord& letter);
    void ShowDate(int cell, const QSaveDate& date);
    void ShowLatestMark();
    void PlayAt(int handle, int anime, int x, int y);
    void BindCellButtons();
    void Close();
    void StartBusyEffect();
    void Act();
    // The box (and stderr line) of a save that was not written or a load that was refused.
    void ReportSlotFailure(bool saving, int slot);
    // The quick modes of a page without their confirmation picture ask in a message box, once
    // the page takes input (not while the layer manager opens it).
    bool AsksInBox() const { return m_Mode >= 2 && m_Backgrounds[static_cast<std::size_t>(m_Mode)].empty(); }
    // A chosen cell asks first when its slot file exists: a save (also one whose thumbnail size
    // the page no longer shows, or whose header cannot be read) before it is loaded or
    // overwritten.
    bool AsksBeforeActing(int cell) const;
    void AskQuickInBox();

    bool m_Busy = false;
    bool m_InputEnabled = false;  // from Activate until the page closes
    int m_Page = 0;
    int m_Mode = 0;
    int m_SubState = kSlotList;
    int m_FadeTime = 0;  // milliseconds
    int m_Chosen = 0;
    QTextBlock m_Block;
    int m_FirstCg = 0;
    int m_FirstHandle = 0;

    std::array<std::string, 4> m_Backgrounds;
    std::array<int, 12> m_Svg{};
    std::array<int, 9> m_Svr{};
    std::array<int, 7> m_Svl{};
    std::array<int, 4> m_Svp{};
    std::array<int, 10> m_Svs{};
    std::array<int, 4> m_Svf{};
    std::array<int, 3> m_Svn{};
    std::array<int, 6> m_Svd{};
    std::array<int, 4> m_Svt{};
    std::array<std::string, 2> m_Svx;
    std::array<int, 3> m_Svu{};
    std::array<std::array<int, 7>, 4> m_Svq{};
    std::array<std::array<int, 10>, 4> m_Svo{};
    std::array<std::array<int, 10>, 4> m_Svc{};
    std::array<int, 4> m_Svv{};

    int m_PageCount = 0;
    int m_TabDirection = 0;
    int m_SlotCount = 0;
    int m_GridOrder = 0;
    std::vector<QButtonDef> m_TabButtons;
    QButtonDef m_ReturnButton;
    std::vector<QButtonDef> m_CellButtons;
    std::vector<std::pair<int, int>> m_CellPositions;
    std::array<QConfirmWindow, 4> m_Confirm;
    std::array<QButtonDef, 4> m_OkButtons;
    std::array<QButtonDef, 4> m_CancelButtons;
    std::vector<bool> m_CellFilled;
    std::vector<QSlotKind> m_CellKinds;
    bool m_Usable = false;
};
