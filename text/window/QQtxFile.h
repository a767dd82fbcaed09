#pragma once
// Kind 3 (".qtx"): the message window of a game. The script runner hands it each text line
// (ShowText, then EnableInput) and waits while it is busy. The window shows the page letter by
// letter at the player's letter interval, stops at click waits and page ends, scrolls or pages
// when lines overflow, offers choices, plays the voices named in the text, browses the text
// history, and carries the game's control buttons. Game thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "layers/contents/QCellContent.h"
#include "text/block/QTextBlock.h"
#include "text/strings/QScreenStringTable.h"
#include "text/window/QTextWindowState.h"

class QQtxFile : public QCellContent {
public:
    int Load(const std::string& fileName) override;
    // The manager whose layers a cancel hides and whose layer effects the text's tags run.
    void AttachLayerManager(QLayerBase* manager) override { m_LayerManager = manager; }
    bool IsBusy() override { return m_State.Phase >= 0; }
    void Step() override { Update(); }
    void EnableInput() override { Activate(); }
    void ShowText(const std::string& text, bool alreadyRead) override { SetText(text, alreadyRead); }
    // The choice made last on a choice page (100 + the item's index), -1 before any.
    int GetDecidedButton() override;

    void RefreshStrings() override { m_Strings.UpdateAll(); }
    void SetStringText(int index, const std::string& text) override { m_Strings.SetText(index, text); }
    void SetStringPosition(int index, int x, int y) override { m_Strings.SetPosition(index, x, y); }
    void SetStringVisible(int index, bool shown) override { m_Strings.SetVisible(index, shown); }
    void GetStringExtent(int index, int* width, int* height) override { m_Strings.GetSize(index, width, height); }

    // The frame's step: history requests, control buttons, then the phase.
    void Update();
    // Starts showing the page that SetText laid out; nothing for an empty page.
    void Activate();
    // Lays the text out as the window's next page and pushes it to the text history.
    void SetText(const std::string& text, bool alreadyRead);

    const QTextWindowState& GetState() const { return m_State; }
    const QTextBlock& GetBlock() const { return m_Block; }

private:
    // The text history shows an older page.
    static bool IsBrowsing();

    // QtxSegments.cpp: the page, segment by segment.
    bool ShowNextSegment();
    // ShowNextSegment until it stops (a safety bound ends a page that never stops).
    void ShowUntilStop();
    bool ShowTag(const QTextSegment& segment, bool browsing);
    bool LineStep(const QTextSegment& segment);
    bool CommonEnd(std::int32_t kind, bool result);
    void PageWait();
    void StartAutoTimer();
    void EndText();
    void ClearPage();
    void ShowWaitIcon(int which);
    void HideWaitIcon();

    // QQtxFile.cpp: the phases and the input.
    void StepLetters();
    void StepTimedWait();
    void StepClickOrPageWait();
    void StepScroll();
    void StepChoice();
    bool CanAdvance();
    void CheckClickSkip();
    void CheckSkipRead();
    void Rewind();
    void ReturnToCurrent();
    void RestartDisplay();
    void StopTextVoice();
    int Decided();

    // QtxControls.cpp: the control buttons.
    void RunControlButton(int code);
    void SyncControlButtons();

    QLayerBase* m_LayerManager = nullptr;  // not owned; null: the window stands alone
    QScreenStringTable m_Strings;
    QTextBlock m_Block;
    QTextWindowState m_State;
    int m_Decided = -1;  // this frame's decided value
    int m_Choice = -1;   // the item chosen last (100 + its index)
};
