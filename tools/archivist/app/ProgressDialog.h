#pragma once
// The packer's progress window: a status line, the percentage, a bar and a Cancel button. It
// has no message loop of its own: SetPos and CheckCancelButton serve the pending input and
// repaint, so the window stays alive between the job's steps. Cancel, Esc, the close box and
// Ctrl-C only set the cancel flag, as does the window's destruction by another program, which
// stderr tells in one line; Enter does nothing.
#include <memory>
#include <string>

class CToolInterruptWatch;
class CToolUi;
class CToolWindow;

// "%d%%" of (pos - low) * 100 / (high - low): 100 stays 100, other values are taken modulo
// 100; 0 when the range is empty.
std::string MakePercentText(int pos, int low, int high);

class CProgressDialog {
public:
    // caption: code page 932; empty gives "進行状況...".
    explicit CProgressDialog(std::string caption = {});
    ~CProgressDialog();
    CProgressDialog(const CProgressDialog&) = delete;
    CProgressDialog& operator=(const CProgressDialog&) = delete;

    // Opens the window; false when none can be had (no display): the job then goes on without
    // one, and Ctrl-C still cancels it.
    bool Create();
    void SetRange(int low, int high);
    void SetStatus(const std::string& text);
    // Serves the pending input, moves the bar and updates the percentage.
    void SetPos(int pos);
    // Serves the pending input; true once Cancel was pressed since the last call (the flag is
    // cleared).
    bool CheckCancelButton();
    void PumpMessages();
    void UpdatePercent(int pos);

    const std::string& GetPercentText() const { return m_PercentText; }
    const std::string& GetStatusText() const { return m_Status; }
    int GetPos() const { return m_Pos; }

private:
    void Draw(CToolUi& ui);

    std::string m_Caption;
    std::unique_ptr<CToolWindow> m_Window;
    std::unique_ptr<CToolInterruptWatch> m_Interrupt;
    int m_Low = 0;
    int m_High = 100;
    int m_Pos = 0;
    std::string m_Status;
    std::string m_PercentText = " 0 %"; // until the first position is set
    bool m_Cancel = false;
    bool m_GoneTold = false; // the window another program destroyed was named on stderr
};
