/*
 * Keeps the job's progress state and redraws it in a tool window whenever input is pumped. The
 * setters record their value and ask for a frame; drawing happens inside PumpMessages through
 * Draw. The cancel flag gathers every way of stopping and is read and cleared by
 * CheckCancelButton.
 */
#include "tools/archivist/app/ProgressDialog.h"

#include "platform/runtime/StderrLine.h"
#include "platform/toolshell/ToolShell.h"

#include <cstdio>

namespace {

// The window's layout in pixels (one and a half pixels to the dialog unit of its design).
constexpr int kWidth = 329;
constexpr int kHeight = 119;
constexpr float kMargin = 10.0f;
constexpr float kPercentTop = 34.0f;
constexpr float kBarLeft = 22.0f, kBarTop = 51.0f, kBarWidth = 285.0f, kBarHeight = 20.0f;
constexpr float kButtonLeft = 126.0f, kButtonTop = 87.0f, kButtonWidth = 75.0f, kButtonHeight = 21.0f;

} // namespace

std::string MakePercentText(int pos, int low, int high)
{
    // The span and the difference are taken in long long so that extreme int ranges cannot
    // overflow: pos 50 in 0..200 gives 50 * 100 / 200 = 25.
    const long long span = static_cast<long long>(high) - low;
    long long percent = span == 0 ? 0 : (static_cast<long long>(pos) - low) * 100 / span;
    // Only an exact 100 survives; 150 becomes 50, and -30 stays -30 because % keeps the sign.
    if (percent != 100)
        percent %= 100;
    char text[32];
    std::snprintf(text, sizeof text, "%lld%c", percent, '%');
    return text;
}

CProgressDialog::CProgressDialog(std::string caption)
    : m_Caption(caption.empty() ? std::string("進行状況...") : std::move(caption))
{
}

CProgressDialog::~CProgressDialog() = default;

bool CProgressDialog::Create()
{
    // The interrupt watch is made before the window, so Ctrl-C is seen even when the window cannot
    // open.
    m_Interrupt = std::make_unique<CToolInterruptWatch>();
    CToolWindowDesc desc;
    desc.caption = m_Caption;
    desc.width = kWidth;
    desc.height = kHeight;
    m_Window = std::make_unique<CToolWindow>(desc);
    if (!m_Window->IsOpen()) {
        m_Window.reset();
        return false;
    }
    // One pump right away draws the first frame before the job's first step.
    PumpMessages();
    return true;
}

void CProgressDialog::SetRange(int low, int high)
{
    m_Low = low;
    m_High = high;
    if (m_Window)
        m_Window->RequestFrame();
}

void CProgressDialog::SetStatus(const std::string& text)
{
    m_Status = text;
    if (m_Window)
        m_Window->RequestFrame();
}

void CProgressDialog::SetPos(int pos)
{
    // The pump draws the previous position; the frame requested next shows the new one on the
    // following pump.
    PumpMessages();
    if (pos != m_Pos && m_Window)
        m_Window->RequestFrame();
    m_Pos = pos;
    UpdatePercent(pos);
}

bool CProgressDialog::CheckCancelButton()
{
    PumpMessages();
    const bool cancel = m_Cancel;
    m_Cancel = false;
    return cancel;
}

void CProgressDialog::PumpMessages()
{
    // An interrupt is turned into a Cancel and cleared, so each Ctrl-C cancels once.
    if (m_Interrupt && m_Interrupt->WasInterrupted()) {
        m_Interrupt->Clear();
        m_Cancel = true;
    }
    if (!m_Window)
        return;
    m_Window->Pump([this](CToolUi& ui) { Draw(ui); });
    if (m_Window->IsCloseRequested()) { // the close box: a Cancel, the dialog stays
        m_Window->ClearCloseRequest();
        m_Cancel = true;
    }
    // Destroyed by another program: a Cancel nobody clicked, so the terminal says why the
    // job stopped, once (no box can show over a window that is gone).
    if (m_Window->IsGone() && !m_GoneTold) {
        m_GoneTold = true;
        WriteStderrLine("エラー: 進行状況のウィンドウがほかのプログラムに閉じられたので、圧縮を中止しました.");
    }
}

void CProgressDialog::UpdatePercent(int pos)
{
    const std::string text = MakePercentText(pos, m_Low, m_High);
    // An unchanged text asks for no frame, so steps that do not move the percentage cost no
    // redraw.
    if (text == m_PercentText)
        return;
    m_PercentText = text;
    if (m_Window)
        m_Window->RequestFrame();
}

void CProgressDialog::Draw(CToolUi& ui)
{
    ui.SetCursor(kMargin, kMargin);
    ui.Text(m_Status);
    ui.SetCursor(0.0f, kPercentTop);
    ui.CentredText(m_PercentText, static_cast<float>(kWidth));
    ui.SetCursor(kBarLeft, kBarTop);
    const int span = m_High - m_Low;
    // An empty range draws an empty bar instead of dividing by zero.
    ui.ProgressBar(span == 0 ? 0.0f : static_cast<float>(m_Pos - m_Low) / static_cast<float>(span), kBarWidth, kBarHeight);
    ui.SetCursor(kButtonLeft, kButtonTop);
    if (ui.Button("ｷｬﾝｾﾙ", kButtonWidth, kButtonHeight) || ui.WasPressed(QToolKey::Escape))
        m_Cancel = true;
}
