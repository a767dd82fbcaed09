/*
 * Runs BlockTuner's main form over one settings file. Execute first finds and loads the file
 * through FormShow, from the argument or from a file picker, and only then opens the window and
 * runs frames. The buttons in a frame only record m_Action and set m_Serve; the serve callback
 * then saves or opens a difficulty dialog between frames. SettingsPath keeps the host path that
 * SaveSettings writes back to, and m_AboutText holds the About lines as one editable text, joined
 * on load and split again on save.
 */
#include "tools/blocktuner/forms/TfmMain.h"

#include <filesystem>

#include "platform/fs/HostPath.h"
#include "platform/fs/HostPathForMessage.h"
#include "tools/blocktuner/forms/DifficultyDialog.h"
#include "tools/blocktuner/settings/NumberInput.h"
#include "tools/blocktuner/settings/SettingsFile.h"

namespace {

constexpr int kClientWidth = 592;
constexpr int kClientHeight = 403;
constexpr const char* kWindowSizeHint = "ｳｨﾝﾄﾞｳのｻｲｽﾞは640×480か800×600を推奨";

// A host path shown in a message or a caption.
std::string ShownPath(const std::string& hostPath)
{
    return HostNameForMessage(hostPath);
}

// The host path of the file the user named: found as spelt or without regard to case (a folder
// from Windows may hold "GAME.QLS"), never as the other character of a shared code, which is
// another file ("Game〜.qls" is not "Game～.qls").
bool NamedFilePath(const std::string& engine, std::string& host)
{
    NoteHostMadeNames(engine);
    return EngineToHostPath(engine, host);
}

// The command-line argument as a host path, relative to the working folder (NamedFilePath).
std::string ArgumentPath(const std::string& argument)
{
    std::string engine, host;
    if (ToolArgumentToEnginePath(argument, engine) && NamedFilePath(engine, host))
        return host;
    return AbsoluteHostPath(argument);
}

// Why BlockTuner cannot show its forms (reason: the window system's words, may be empty).
void ShowNoWindow(const std::string& reason)
{
    ShowToolMessage(reason.empty() ? std::string("ウィンドウを開けません.") : "ウィンドウを開けません: " + reason, "エラー",
                    QMessageBoxKind::Error);
}

// A check box at x, y of the current group.
bool CheckBox(CToolUi& ui, const char* label, bool& on, float x, float y)
{
    ui.SetCursor(x, y);
    return ui.CheckBox(label, on);
}

}  // namespace

int TfmMain::Execute(const std::optional<std::string>& argument)
{
    // Returns 1 when a named file failed, the load was refused or no picker could be shown;
    // returns 0 when, with no argument, the pick was cancelled or its name did not resolve.
    if (!FormShow(argument))
        return argument || m_LoadRefused || m_NoPicker ? 1 : 0;
    // The window is made only after a load that was not refused, so the form never shows over a
    // file it could not read.
    CToolWindowDesc desc{kMainCaption, kClientWidth, kClientHeight, {}};
    desc.extraTexts = m_Settings.m_About;
    desc.extraTexts.push_back(m_Settings.m_WindowCaption);
    desc.extraTexts.push_back(m_Settings.m_NextGame);
    CToolWindow window(desc);
    if (!window.IsOpen()) {
        // The reason as the player gives it: without a display, which variables name none.
        ShowNoWindow(window.GetOpenFailure());
        return 1;
    }
    RunForm(window, m_Requests, [this](CToolUi& ui) { Frame(ui); }, [this] {
        // m_Action is cleared before acting, so each press runs its action once.
        const QAction action = m_Action;
        m_Action = QAction::kNone;
        if (action == QAction::kSave)
            SaveSettings();
        else if (action == QAction::kEasyMode)
            ShowDifficultyDialog(m_Settings, QForm::kEasy);
        else if (action == QAction::kHardMode)
            ShowDifficultyDialog(m_Settings, QForm::kHard);
    });
    return 0;
}

bool TfmMain::FormShow(const std::optional<std::string>& argument)
{
    SettingsPath.clear();
    if (argument) {
        SettingsPath = ArgumentPath(*argument);
        std::error_code error;
        // With the error_code overload, exists does not throw; a failed check counts as not found
        // and gives the same message, naming the argument as typed.
        if (!std::filesystem::exists(SettingsPath, error)) {
            ShowToolMessage("指定されたファイル " + ShownPath(*argument) + " が見つかりません.", "エラー",
                            QMessageBoxKind::Error);
            return false;
        }
        return LoadSettings();
    }
    CToolPickRequest pick;
    pick.kind = QToolPickKind::OpenFile;
    pick.title = "BlockTuner  変更を行うｹﾞｰﾑ設定ﾌｧｲﾙ(Game.QLS)を選択してください.";
    pick.filters = {{"ゲーム設定ファイル(Game.qls)", "Game.qls"}};
    pick.initialName = "Game.qls";
    std::string engine, noPicker;
    // After a failed pick, an empty noPicker counts as a cancel: no message is shown and Execute
    // returns 0.
    if (!PickToolPath(pick, engine, &noPicker)) {
        // No display to choose on is no cancel: the form could not open either.
        if (!noPicker.empty()) {
            ShowNoWindow(noPicker);
            m_NoPicker = true;
        }
        return false;
    }
    // If the picked path has no host form, FormShow fails without a message and Execute returns 0.
    if (!NamedFilePath(engine, SettingsPath))
        return false;
    return LoadSettings();
}

bool TfmMain::LoadSettings()
{
    // A file that is there but cannot be read (a folder, a FIFO, a device, a file far too large
    // for a project file) is refused before the form opens, so nothing is ever written over it.
    if (::LoadSettings(SettingsPath, m_Settings) == QLinesRead::kUnreadable) {
        ShowToolMessage("指定されたファイル " + ShownPath(SettingsPath) + " を読み込めません.", "エラー",
                        QMessageBoxKind::Error);
        // This makes Execute return 1 even when the file came from the picker.
        m_LoadRefused = true;
        return false;
    }
    // The form edits only m_AboutText; SaveSettings splits it back into lines with MemoLines.
    m_AboutText = MemoText(m_Settings.m_About);
    return true;
}

void TfmMain::SaveSettings()
{
    // m_About is refreshed from the edited text first, so the About box's changes reach the file.
    m_Settings.m_About = MemoLines(m_AboutText);
    const QSaveResult result = ::SaveSettings(SettingsPath, m_Settings);
    if (result.m_Outcome == QSaveResult::kWriteFailed) {
        ShowToolMessage(result.m_Message, ShownPath(SettingsPath), QMessageBoxKind::Warning);
    } else if (result.m_Outcome == QSaveResult::kInvalid) {
        ShowToolMessage(result.m_Message, kInputErrorCaption, QMessageBoxKind::Warning);
        // An invalid value sends the focus to its edit: on the main form through the next frame's
        // m_Focus, otherwise by reopening the Easy or Hard dialog with that edit focused.
        if (result.m_Form == QForm::kMain)
            m_Requests.m_Focus = result.m_Edit;
        else
            ShowDifficultyDialog(m_Settings, result.m_Form, result.m_Edit);
    }
}

void TfmMain::Frame(CToolUi& ui)
{
    QBlockSettings& s = m_Settings;
    QFormRequests& r = m_Requests;

    ui.SetCursor(4.0f, 2.0f);
    ui.BeginGroupBox("##gbDifficulty", "難易度", 292.0f, 218.0f);
    // DifficultyRows returns the y below its rows, so the Easy and Hard rows follow on directly.
    float y = DifficultyRows(ui, s, QForm::kMain, r, 10.0f);
    CheckBox(ui, "Easyモードを追加##cbEasyMode", s.m_EasyMode, 8.0f, y);
    ui.SetCursor(140.0f, y);
    // The check box is drawn before this reads s.m_EasyMode, so ticking it frees the button in the
    // same frame.
    ui.BeginDisabled(!s.m_EasyMode);
    // Only the action is recorded here: the dialog opens between frames through RunForm's serve,
    // never inside this frame.
    if (ui.Button("Easyモードの難易度...##btEasyMode", 144.0f)) {
        m_Action = QAction::kEasyMode;
        r.m_Serve = true;
    }
    ui.EndDisabled();
    y += kFormRow;
    CheckBox(ui, "Hardモードを追加##cbHardMode", s.m_HardMode, 8.0f, y);
    ui.SetCursor(140.0f, y);
    ui.BeginDisabled(!s.m_HardMode);
    if (ui.Button("Hardモードの難易度...##btHardMode", 144.0f)) {
        m_Action = QAction::kHardMode;
        r.m_Serve = true;
    }
    ui.EndDisabled();
    ui.EndGroupBox();

    OtherGroup(ui);
    DesignGroup(ui);
    TitleGroup(ui);

    ui.SetCursor(300.0f, 372.0f);
    if (ui.Button("設定を反映させる##btSaveQls", 124.0f, 0.0f, true)) {
        m_Action = QAction::kSave;
        r.m_Serve = true;
    }
    ui.SameLine(6.0f);
    // Defaults are applied at once, inside the frame; nothing is shown, so no serve is needed.
    if (ui.Button("標準に戻す##btSetDefault", 76.0f))
        SetDefaults(s);
    ui.SameLine(6.0f);
    if (ui.Button("閉じる##btClose", 76.0f) || ui.WasPressed(QToolKey::Escape))
        r.m_Close = true;
}

void TfmMain::OtherGroup(CToolUi& ui)
{
    QBlockSettings& s = m_Settings;
    QFormRequests& r = m_Requests;
    ui.SetCursor(4.0f, 224.0f);
    ui.BeginGroupBox("##gbOther", "その他", 292.0f, 174.0f);
    float y = 10.0f;
    CheckBox(ui, "BGMにCDを再生する##cbBGMCDDA", s.m_CdAudio, 8.0f, y);
    y += kFormRow;
    ui.BeginDisabled(!s.m_CdAudio);
    NumberEditRow(ui, s, QForm::kMain, QEdit::kBgmTrack, r, "ゲーム中", 28.0f, 88.0f, y, 36.0f);
    NumberEditRow(ui, s, QForm::kMain, QEdit::kBonusTrack, r, "ﾎﾞｰﾅｽ中", 140.0f, 196.0f, y, 36.0f);
    y += kFormRow;
    NumberEditRow(ui, s, QForm::kMain, QEdit::kStartTrack, r, "ゲーム前", 28.0f, 88.0f, y, 36.0f);
    ui.EndDisabled();
    y += kFormRow;
    CheckBox(ui, "続けて別のフォルダをプレイする##cbNextGame", s.m_NextGameOn, 8.0f, y);
    y += kFormRow;
    ui.BeginDisabled(!s.m_NextGameOn);
    Label(ui, "次にﾌﾟﾚｲするﾌｫﾙﾀﾞ名", 28.0f, y);
    ui.SetCursor(160.0f, y);
    ui.SetNextWidth(122.0f);
    // The folder name is a plain text edit, with no QEdit and so no range check on leaving.
    ui.EditText("##edNextGame", s.m_NextGame);
    ui.EndDisabled();
    y += kFormRow;
    CheckBox(ui, "無敵モードを有効にする##cbPlayMode", s.m_PlayMode, 8.0f, y);
    ui.EndGroupBox();
}

void TfmMain::DesignGroup(CToolUi& ui)
{
    QBlockSettings& s = m_Settings;
    QFormRequests& r = m_Requests;
    ui.SetCursor(300.0f, 2.0f);
    ui.BeginGroupBox("##gbDesign", "デザイン", 288.0f, 138.0f);
    float y = 10.0f;
    NumberEditRow(ui, s, QForm::kMain, QEdit::kWindowW, r, "ｳｨﾝﾄﾞｳの横ｻｲｽﾞ", 8.0f, 100.0f, y, 44.0f);
    ui.Hint(kWindowSizeHint);
    NumberEditRow(ui, s, QForm::kMain, QEdit::kWindowH, r, "ｳｨﾝﾄﾞｳの縦ｻｲｽﾞ", 148.0f, 240.0f, y, 44.0f);
    ui.Hint(kWindowSizeHint);
    y += kFormRow;
    NumberEditRow(ui, s, QForm::kMain, QEdit::kBlockW, r, "ﾌﾞﾛｯｸの横ｻｲｽﾞ", 8.0f, 100.0f, y, 44.0f);
    NumberEditRow(ui, s, QForm::kMain, QEdit::kBlockH, r, "ﾌﾞﾛｯｸの縦ｻｲｽﾞ", 148.0f, 240.0f, y, 44.0f);
    y += kFormRow;
    CheckBox(ui, "ゲームの背景ＣＧの位置を指定する##cbStagePos", s.m_StagePos, 8.0f, y);
    ui.Hint("ｹﾞｰﾑの背景CGを画面中央以外にする場合に指定する");
    y += kFormRow;
    ui.BeginDisabled(!s.m_StagePos);
    NumberEditRow(ui, s, QForm::kMain, QEdit::kStageX, r, "横の位置（X）", 24.0f, 110.0f, y, 40.0f);
    NumberEditRow(ui, s, QForm::kMain, QEdit::kStageY, r, "縦の位置（Y）", 158.0f, 244.0f, y, 40.0f);
    ui.EndDisabled();
    y += kFormRow;
    CheckBox(ui, "初回起動時はフルスクリーンで起動##cbFirstFullScr", s.m_FirstFullScreen, 8.0f, y);
    ui.EndGroupBox();
}

void TfmMain::TitleGroup(CToolUi& ui)
{
    QBlockSettings& s = m_Settings;
    ui.SetCursor(300.0f, 144.0f);
    ui.BeginGroupBox("##gbTitle", "タイトル等", 288.0f, 222.0f);
    ui.SetCursor(8.0f, 10.0f);
    ui.Text("ウィンドウのタイトル");
    ui.SetCursor(8.0f, 28.0f);
    ui.SetNextWidth(270.0f);
    ui.EditText("##edWindowCaption", s.m_WindowCaption);
    ui.SetCursor(8.0f, 54.0f);
    ui.Text("バージョン情報 （行数制限無し）");
    ui.SetCursor(8.0f, 72.0f);
    // The caption and the home page edit m_Settings directly; only the About text goes through
    // m_AboutText.
    ui.EditMultiline("##mmAbout", m_AboutText, 270.0f, 92.0f);
    ui.SetCursor(8.0f, 170.0f);
    ui.Text("メニューの[ﾎｰﾑﾍﾟｰｼﾞの表示]で開くURL");
    ui.SetCursor(8.0f, 188.0f);
    ui.SetNextWidth(270.0f);
    ui.EditText("##edHomePage", s.m_HomePage);
    ui.EndGroupBox();
}
