#pragma once
// The display state of a message window (text window and dialog window): where the text area
// is, which handles are the text cell and the wait icon, the phase of the page being shown,
// the choice items, and the picture and draw-handle groups of each line of the page.
#include <cstdint>
#include <vector>

// Phases of a window.
enum QTextWindowPhase : std::int32_t {
    kPhaseIdle = -1,
    kPhaseLetters = 0,
    kPhaseTimedWait = 1,
    kPhaseClickWait = 2,
    kPhasePageWait = 3,
    kPhaseScroll = 4,
    kPhaseChoice = 5,
};

// What a timed wait does when its time is up.
enum QTextWindowTimerAction : std::int32_t {
    kTimerBackToLetters = 0,
    kTimerGoOnScrolling = 1,
    kTimerStartScrolling = 2,
};

struct QChoiceItem {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool selectable = false;
};

struct QTextWindowState {
    // Text area in the cell control's coordinates.
    std::int32_t AreaX = 0;
    std::int32_t AreaY = 0;
    std::int32_t AreaWidth = 0;
    std::int32_t AreaHeight = 0;
    std::int32_t TextHandleId = -1;
    std::int32_t Phase = kPhaseIdle;
    std::int32_t Timer = 0;           // ms
    std::int32_t TimerAction = kTimerBackToLetters;
    std::int32_t LetterInterval = 0;  // ms, this frame
    std::int32_t ClickSkipMode = 0;
    std::int32_t LettersSinceWait = 0;
    std::int32_t LineIndex = 0;
    std::int32_t LineOffset = 0;      // px: the top of the line now shown, from the area's top
    bool Marker = false;              // the next line end is swallowed
    std::int32_t VoiceStopMode = 1;
    bool VoiceFromText = false;
    std::uint32_t HistoryColor = 0xADDEFF;  // "FFDEAD", red in the low byte
    std::vector<QChoiceItem> ChoiceItems;
    std::int32_t OpenItemTop = 0;
    std::int32_t OpenItemHeight = 0;  // 0: no item open
    bool OpenItemSelectable = false;
    std::int32_t IconHandleId = -1;
    std::int32_t IconX = 0;
    std::int32_t IconY = 0;
    std::int32_t IconWidth = 0;
    std::int32_t IconHeight = 0;
    std::int32_t IconPlacement = 0;   // 0 after the text, 1 at IconX/IconY, 2 after the text, centred
    std::int32_t IconAnime[2] = {0, 1};  // click wait, page wait

    // Every field back to the values above; both line lists emptied.
    void Init() { *this = QTextWindowState(); }
    // Both lists grow to line + 1 entries (new entries -1: the line has no groups yet), then
    // the line's entry is set.
    void SetLineGroups(std::int32_t line, std::int32_t pictureKey, std::int32_t handleKey);
    // -1 when the line has no group (also beyond the lists).
    std::int32_t GetLinePictureGroup(std::int32_t line) const;
    std::int32_t GetLineHandleGroup(std::int32_t line) const;
    // Both lists emptied: every line is without groups again.
    void ForgetLineGroups();

private:
    std::vector<std::int32_t> m_LinePictureGroups;
    std::vector<std::int32_t> m_LineHandleGroups;
};
