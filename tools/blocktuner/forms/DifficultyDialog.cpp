/*
 * Lays out the difficulty rows that the main form and the Easy and Hard dialogs share, and runs
 * one of those dialogs modally. DifficultyRows places each row at y and steps y by kFormRow.
 * ShowDifficultyDialog copies the form's difficulty before the frame loop and writes that copy
 * back unless OK closed the dialog, so the edits are live in settings until then.
 */
#include "tools/blocktuner/forms/DifficultyDialog.h"

namespace {

constexpr float kLeft = 8.0f;     // the rows' labels
constexpr float kIndent = 28.0f;  // labels of the second game's values
constexpr float kEditX = 214.0f;  // the rows' edits
constexpr float kEditWidth = 40.0f;

}  // namespace

float DifficultyRows(CToolUi& ui, QBlockSettings& settings, QForm form, QFormRequests& requests, float y)
{
    Label(ui, "ボールの個数", kLeft, y, kToolRed, true);
    ui.SetCursor(kEditX, y);
    NumberEdit(ui, settings, form, QEdit::kBallCount, requests, kEditWidth);
    y += kFormRow;
    NumberEditRow(ui, settings, form, QEdit::kBallSpeed, requests, "ボールの速度（大きいほど高速）", kLeft, kEditX, y,
                  kEditWidth);
    y += kFormRow;
    NumberEditRow(ui, settings, form, QEdit::kClearPercent, requests, "ｸﾘｱに要するﾌﾞﾛｯｸの割合(%)", kLeft, kEditX, y,
                  kEditWidth);
    y += kFormRow;
    QDifficulty& difficulty = settings.Difficulty(form);
    // second is a copy for the check box to change; only a change that CheckBox reports reaches
    // difficulty, through SetSecondGame.
    bool second = difficulty.m_SecondGame;
    ui.SetCursor(kLeft, y);
    if (ui.CheckBox("第２ゲームでは難易度を変える##cbSecondGame", second))
        SetSecondGame(difficulty, second);
    y += kFormRow;
    // The second game's rows read m_SecondGame after the check box has been handled, so a click
    // greys or frees them in the same frame.
    ui.BeginDisabled(!difficulty.m_SecondGame);
    NumberEditRow(ui, settings, form, QEdit::kSecondSpeed, requests, "ボールの速度", kIndent, kEditX, y, kEditWidth);
    y += kFormRow;
    NumberEditRow(ui, settings, form, QEdit::kSecondClearPercent, requests, "ｸﾘｱに要するﾌﾞﾛｯｸの割合(%)", kIndent, kEditX,
                  y, kEditWidth);
    ui.EndDisabled();
    return y + kFormRow;
}

bool ShowDifficultyDialog(QBlockSettings& settings, QForm form, std::optional<QEdit> focus)
{
    const QDifficulty shown = settings.Difficulty(form);
    CToolWindow window({form == QForm::kEasy ? "Easyモードの難易度" : "Hardモードの難易度", 287, 210, {}});
    QFormRequests requests;
    requests.m_Focus = focus;
    bool ok = false;
    RunForm(window, requests, [&](CToolUi& ui) {
        ui.SetCursor(6.0f, 4.0f);
        ui.BeginGroupBox("##gbDifficulty", "難易度", 275.0f, 168.0f);
        DifficultyRows(ui, settings, form, requests, 10.0f);
        ui.EndGroupBox();
        ui.SetCursor(52.0f, 180.0f);
        if (ui.Button("OK(O)##btOK", 86.0f)) {
            ok = true;
            requests.m_Close = true;
        }
        ui.SameLine(10.0f);
        if (ui.Button("ｷｬﾝｾﾙ(C)##btCancel", 86.0f) || ui.WasPressed(QToolKey::Escape))
            requests.m_Close = true;
    });
    // Cancel, Esc and the close box all leave ok false, so each one restores the copy taken at
    // opening, undoing values the edits accepted in the meantime.
    if (!ok)
        settings.Difficulty(form) = shown;
    return ok;
}
