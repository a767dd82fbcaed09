#include "core/system/QGameSystem.h"

// First: the serializer's header may define RECT alone, and the screen header needs POINT too.
#include "graphics/surface/Rect.h"

#include "foundation/app/AppObject.h"
#include "foundation/app/MessageBox.h"
#include "foundation/app/WinMain.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/debug/DebugWindow.h"
#include "foundation/files/DataFile.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/input/InputState.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/EnvPath.h"
#include "foundation/services/InputService.h"
#include "foundation/services/ScreenSize.h"
#include "graphics/screen/DirectDraw.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "layers/buttons/ButtonSoundEffects.h"
#include "layers/manager/QLayerBase.h"
#include "layers/tiles/QDirtyTileMap.h"
#include "platform/clock/Clock.h"
#include "platform/cursor/CursorFile.h"
#include "platform/fs/HostFile.h"
#include "platform/fs/StaleTempFiles.h"
#include "platform/runtime/ModulePath.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "platform/text/Cp932LeadByte.h"
#include "script/passed/QPassedLine.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"
#include "sound/players/VoicePlayer.h"
#include "text/block/TextQuality.h"
#include "text/contents/TextContentMakers.h"
#include "text/draw/QTextDraw.h"
#include "text/fonts/QQftFile.h"
#include "text/history/QTextHistory.h"
#include "text/tags/TextControl.h"
#include "text/window/WindowVoice.h"

#include <cerrno>
#include <cstring>

namespace {

QGameSystem* g_GameSystem = nullptr;

// Shift held and F12 pushed: the debug window's toggle.
constexpr int kSystemKeyDebugWindow = 12;

std::string Lowered(std::string text)
{
    ToLowerDbcs(text);
    return text;
}

// Scripts name their files from the program's folder, the game folder first: a copy of a game
// under another folder name still names the old one.
std::string MissingStartScriptText(const std::string& script, const std::string& gameFolder)
{
    std::string text = "開始スクリプト " + ShownFilePath(script) + " が見つかりません.";
    std::size_t end = 0;
    while (end < script.size() && script[end] != '\\' && script[end] != '/')
        end += Cp932CharLength(script, end);
    const std::string first = script.substr(0, end);
    if (end < script.size() && Lowered(first) != Lowered(gameFolder))
        text += "\nスクリプトはファイル名をゲームフォルダから書きます. このゲームのフォルダは " + gameFolder + " です.";
    return text;
}

// Empty when the start script reads. It exists already; a pack member that is cut or does not
// unpack to its size would otherwise end the game at its first line without a word. Its bytes,
// whatever they are, are the script's: a line simply ends at a 0 byte.
std::string UnreadableStartScriptText(const std::string& script)
{
    CDataFile file;
    const int code = file.Read(script);
    std::string reason;
    if (code == 2)
        reason = "ファイルの大きさが分かりません";
    else if (code == 3)
        reason = "大きすぎます";
    else if (code != 0)
        reason = "読み込みに失敗しました (ファイルかアーカイブが壊れています)";
    return reason.empty() ? std::string() : "開始スクリプト " + ShownFilePath(script) + " を読めません: " + reason + ".";
}

std::string UnwrittenUserFileText(const std::string& file, int error)
{
    return "ユーザーファイル " + ShownFilePath(file) + " に書き込めません: " +
           (error != 0 ? std::string(std::strerror(error)) : std::string("原因は不明です")) + ".";
}

// A folder, its pack archive, or a project file the file layer finds in an outer archive. A
// program without a suffix beside no folder of its name would otherwise take itself for its game
// folder (it is a file of that name).
bool IsGameFolderThere(const std::string& folder)
{
    const bool folderThere = HostFileExists(folder, true) && !HostFileExists(folder);
    return folderThere || HostFileExists(folder + ".dat") || QSystemCore::FileExists(folder + "\\Game.qls");
}

} // namespace

QGameSystem::QGameSystem()
{
    LastSelect = -1;
    SystemCaption = "Quillon Studio";
    m_PreviousCore = SetSystemCore(this);
    m_PreviousRandom = SetRandomHolder(&Random);
    m_PreviousSettings = SetUserSettings(&Settings);
    g_GameSystem = this;
}

QGameSystem::~QGameSystem()
{
    RemoveEndCheck();
    if (GetIniFile() == m_IniFile.get())
        SetIniFile(m_PreviousIni);
    SetUserSettings(m_PreviousSettings);
    SetRandomHolder(m_PreviousRandom);
    SetSystemCore(m_PreviousCore);
    if (g_GameSystem == this)
        g_GameSystem = nullptr;
}

QGameSystem* QGameSystem::Get()
{
    return g_GameSystem;
}

void QGameSystem::LoadStartup()
{
    // The start-up answers a quit as a long frame does: its files may be of any length.
    EndWatch.BeginStartUp();
    InstallEndCheck();
    std::string modulePath;
    GetModulePath(modulePath);
    // Nothing is made for a game folder that is not there (the start refuses it): no per-user
    // file in the working folder.
    m_MissingGameFolder.clear();
    if (const std::string folder = QEnvPath::GameFolderOf(modulePath); !IsGameFolderThere(folder)) {
        m_MissingGameFolder = folder;
        FrameRate.CreateTimer();
        return;
    }
    ExeFolder = EnvPath.ResolveFrom(modulePath);
    m_ProjectFileUnreadable = !Settings.LoadDefinition(EnvPath, CursorFileName, SystemCaption, ScreenWidth, ScreenHeight);
    // Cut short by a quit: the game ends before it has a window, its files as they were.
    if (IsEndAsked())
        return;
    EnvPath.MakeUserFileNames();
    // A save killed before its rename left its temporary file beside the user files.
    if (!EnvPath.UserPrefix.empty())
        RemoveStaleTempFiles(EnvPath.UserPrefix.substr(0, EnvPath.UserPrefix.rfind('/') + 1));
    SetReadLineFlagsPath(EnvPath.IplPath);
    if (!EnvPath.IniPath.empty()) {
        m_IniFile = std::make_unique<QUserIniFile>(EnvPath.IniPath);
        m_PreviousIni = SetIniFile(m_IniFile.get());
        Settings.LoadUserSettings(EnvPath.IniPath);
    }
    SetShowWarning(Settings.ShowWarning);
    FrameRate.CreateTimer();
    Random.Seed(ClockNowMs());
}

void QGameSystem::Init(CDirectDraw* screen)
{
    m_UserFilesEnded = false;
    Screen = screen;
    SetCursorFile(CursorFileName);
    SetScreenSize({ScreenWidth, ScreenHeight});
    RegisterTextContentMakers();
    SetButtonSoundMaker(&MakeSoundEffectButtonPlayer);
    DirtyTiles = std::make_unique<QDirtyTileMap>();
    DirtyTiles->Resize(ScreenWidth, ScreenHeight);
    SetDirtyTileMap(DirtyTiles.get());
    Layers = std::make_unique<QLayerBase>();
    Layers->AttachScreen(screen);
    SetLayerHost(this);
    InstallEndCheck();
    CreateInput();
    SetInputState(Input.get());
    TextDraw = std::make_unique<QTextDraw>();
    SetProjectTextQuality(Settings.TextQuality);
    Bgm = std::make_unique<QBgmPlayer>();
    Voice = std::make_unique<QVoicePlayer>();
    SetWindowVoice(Voice.get());
    SoundEffects = std::make_unique<QSoundEffectPlayer>();
    // The runner works on the run scope, so the scope comes first; message texts read their
    // brace values from it too.
    Scope = std::make_unique<QScope>();
    TextControl::SetScope(Scope.get());
    Runner = std::make_unique<QScriptRunner>(*Scope, QScriptRunnerLinks{.layers = Layers.get(),
                                                                        .bgm = Bgm.get(),
                                                                        .voice = Voice.get(),
                                                                        .soundEffects = SoundEffects.get(),
                                                                        .input = Input.get()});
    PassedLine = std::make_unique<QPassedLine>();
    TextHistory = std::make_unique<QTextHistory>();
    TextHistory->Clear();
    Fonts = std::make_unique<QQftFile>();
    Fonts->SetPlayerFace(Settings.TextFont);
    if (EnvPath.GetUserFileRule(UserFileKind::ReadLines).read)
        EnvPath.NoteUserFileRead(UserFileKind::ReadLines, PassedLine->Load() == QPassedLine::LoadResult::Loaded);
    for (const std::string& font : EnvPath.ImageFonts)
        Fonts->AddLoad(font);
    if (Settings.ShowWarning)
        OpenDebugWindowWithHistory();
    if (m_MissingGameFolder.empty())
        EnvPath.LoadSystemFile(Settings.SerializeLog, *Scope);
    EnvPath.Menu.EnableItem(51, !EnvPath.HelpPath.empty());
    EnvPath.Menu.EnableItem(52, !EnvPath.HomePage.empty());
    Layers->ResizeSurfaces();
    for (size_t i = 0; i < Settings.UserTransMethods.size(); ++i)
        Layers->SetUnivTransRule(Settings.UserTransMethods[i], Settings.UserTransRules[i], Settings.UserTransValues[i]);
    SetSaveSlots(&SaveSlots);
    // A page that cannot be used counts as none: its menu items stay greyed.
    if (!EnvPath.QsvPath.empty() && !Layers->LoadSystemLayer(EnvPath.QsvPath))
        EnvPath.QsvPath.clear();
    m_Initialized = true;
    // A quit during the start-up starts nothing: the first frame ends the play.
    if (!IsEndAsked() && CheckStart()) {
        StartScript(EnvPath.StartScript);
        // Damaged variables and read lines stay where they are until a game has started (the
        // built-in block game with its first stage).
        if (!EnvPath.StartScript.empty() && !IsEndAsked())
            EnvPath.SetAsideDamagedUserFiles();
    }
}

void QGameSystem::InstallEndCheck()
{
    // Long work on the game's thread that asks the thread's end (a file read, a media file, work
    // run watched) stops where a long draw does: when the play is asked to end.
    if (m_EndCheckInstalled)
        return;
    m_PreviousEndCheck = SetThreadEndCheck([] {
        QGameSystem* system = QGameSystem::Get();
        return system && system->IsEndAsked();
    });
    m_EndCheckInstalled = true;
}

void QGameSystem::RemoveEndCheck()
{
    if (m_EndCheckInstalled)
        SetThreadEndCheck(std::move(m_PreviousEndCheck));
    m_EndCheckInstalled = false;
}

bool QGameSystem::CheckStart()
{
    std::string problem;
    const std::string& script = EnvPath.StartScript;
    const bool inMemory = !script.empty() && script.front() == ':';
    if (!m_MissingGameFolder.empty())
        problem = "ゲームフォルダ " + ShownFilePath(m_MissingGameFolder) + " がありません.\n"
                  "プログラムは、自分と同じ名前 (拡張子を除く) のフォルダをゲームフォルダとして遊びます. "
                  "ゲームを始めるには ./run.sh <ゲームフォルダ> を使ってください.";
    else if (m_ProjectFileUnreadable)
        problem = ShownFilePath(EnvPath.GameQlsPath) +
                  " を読めません: 定義 (#, $)、命令 (@)、ラベル (:) の行が一つもありません.";
    else if (inMemory && g_ProxyFiles.Find(script) < 0)
        problem = "開始スクリプト " + script + " が見つかりません.";
    else if (!script.empty() && !inMemory && !FileExists(script))
        problem = MissingStartScriptText(script, EnvPath.GameFolder);
    else if (!script.empty() && !inMemory)
        problem = UnreadableStartScriptText(script);
    if (problem.empty())
        return true;
    ExitCode = 1; // before the box: a play whose display is lost meanwhile has not started
    ShowErrorMessage("エラー", problem);
    return false;
}

void QGameSystem::NoteBlockStageLoad(bool loaded)
{
    if (!loaded && !m_BlockStageLoaded && EnvPath.StartScript.empty())
        ExitCode = 1;
    if (loaded)
        EnvPath.SetAsideDamagedUserFiles();
    m_BlockStageLoaded = m_BlockStageLoaded || loaded;
}

void QGameSystem::ReportOutOfMemory()
{
    ExitCode = 1;
    ShowErrorMessage("エラー", "メモリが足りません. ゲームを終了します.");
}

bool QGameSystem::Update()
{
    // The last frame stopped its work at an end it found: the play ends, even when the Esc that
    // asked for it was lost on the way (the focus gone meanwhile). That work is not taken up again.
    if (EndWatch.HasFoundAnEnd())
        return false;
    EndWatch.BeginFrame();
    if (Screen)
        Screen->m_ModeChanged = true;
    NameDrawTarget();
    UpdateInput();
    if (IsEscapeDown())
        return false;
    if (IsMoviePlaying())
        return true;
    if (Bgm)
        Bgm->Update();
    if (Voice)
        Voice->Update();
    if (SoundEffects)
        SoundEffects->UpdateAll();

    const bool decide = IsDecidePushed();
    if (ClickInterruptFlag != 0 && IsLayerIdle() && (decide || IsCancelPushed())) {
        StartScript(ClickInterruptFile);
        AbortFlag = true;
        if (Layers)
            Layers->DiscardAllPrepared();
        StopAllSounds();
        ClickInterruptFlag = 0;
        return true;
    }

    AbortFlag = false;
    if (decide) {
        Settings.FastForward = false;
        if (Settings.SkipActive) {
            Settings.SkipActive = false;
            Settings.SkipRead = false;
        }
        Settings.AutoMode = false;
    }

    if (Settings.ShowWarning && IsDebugWindowClosed()) {
        DeleteDebugWindow();
        SetShowWarning(false);
    } else if (GetSystemKeyCode() == kSystemKeyDebugWindow) {
        // Opens the window, or brings an open one in front of the game.
        OpenDebugWindowWithHistory();
        SetShowWarning(true);
    }

    if (SystemMode == 0 && Settings.PendingMenuCode != 0)
        ServeMenuCode(Settings.PendingMenuCode);
    Settings.PendingMenuCode = 0;

    if (Settings.SkipReadChanged())
        EnvPath.Menu.CheckItem(33, Settings.SkipRead);
    if (Settings.AutoModeChanged())
        EnvPath.Menu.CheckItem(37, Settings.AutoMode);

    if (SystemMode > 0 || !IsLayerIdle())
        return true;
    return RunScript();
}

void QGameSystem::Draw()
{
    UpdateLayers();
    if (!IsMoviePlaying())
        FrameRate.WaitFrame();
    FrameRate.Update();
}

bool QGameSystem::CanDraw()
{
    return Layers ? Layers->CanDraw() : !(Screen && Screen->IsFullScreen() && Screen->CheckMenuBar());
}

bool QGameSystem::UpdateWithoutDraw()
{
    const bool result = Update();
    PresentScreen();
    FrameRate.WaitFrame();
    return result;
}

void QGameSystem::Term()
{
    EndUserFiles(false);
    if (GetLayerHost() == this)
        SetLayerHost(nullptr);
    RemoveEndCheck();
    if (GetSaveSlots() == &SaveSlots)
        SetSaveSlots(nullptr);
    Layers.reset();
    if (GetInputState() == Input.get())
        SetInputState(nullptr);
    Input.reset();
    TextDraw.reset();
    Bgm.reset();
    if (GetWindowVoice() == Voice.get())
        SetWindowVoice(nullptr);
    Voice.reset();
    SoundEffects.reset();
    Runner.reset();
    PassedLine.reset();
    TextHistory.reset();
    Fonts.reset();
    if (TextControl::GetScope() == Scope.get())
        TextControl::SetScope(nullptr);
    Scope.reset();
    if (GetDirtyTileMap() == DirtyTiles.get())
        SetDirtyTileMap(nullptr);
    DirtyTiles.reset();
    SetCurrentDrawTarget(nullptr);
    m_Initialized = false;
    FrameRate.DestroyTimer();
}

void QGameSystem::EndAfterDisplayLoss()
{
    if (m_Initialized)
        EndUserFiles(true);
}

void QGameSystem::EndUserFiles(bool displayLost)
{
    if (m_UserFilesEnded)
        return;
    // The window's place is asked before anything is written: a display lost while it answers
    // ends the play with every file still to write.
    std::optional<std::pair<int, int>> windowPos;
    if (ExitCode == 0 && !displayLost)
        windowPos = GetWindowPosition();
    m_UserFilesEnded = true;
    // Nothing was played after a start that failed: the files stay as they were.
    if (ExitCode == 0)
        SaveUserFiles(windowPos);
}

void QGameSystem::SaveUserFiles(std::optional<std::pair<int, int>> windowPos)
{
    // A file that was not written loses what this play kept in it: each one is named with the
    // reason, in one box.
    std::string unwritten;
    const auto note = [&unwritten](bool written, const std::string& file) {
        if (written)
            return;
        const int error = errno;
        unwritten.append(unwritten.empty() ? "" : "\n").append(UnwrittenUserFileText(file, error));
    };
    // What each file's state lets be written (UserFileRules.h); damaged ones are set aside first.
    EnvPath.SetAsideDamagedUserFiles();
    errno = 0;
    if (Scope)
        note(EnvPath.SaveSystemFile(Settings.SerializeLog, *Scope), EnvPath.SgvPath);
    errno = 0;
    if (PassedLine && EnvPath.IsWrittenAtExit(UserFileKind::ReadLines))
        note(PassedLine->Save(), EnvPath.IplPath);
    errno = 0;
    if (EnvPath.IsWrittenAtExit(UserFileKind::Settings))
        note(Settings.SaveUserSettings(EnvPath.IniPath, Settings.SavedScreenMode, windowPos), EnvPath.IniPath);
    if (!unwritten.empty())
        ShowErrorMessage("エラー", unwritten);
}

void QGameSystem::ToggleScreenMode()
{
    Settings.FullScreenRequest = !Settings.FullScreen;
    if (Settings.FullScreenRequest) {
        DeleteDebugWindow();
        SetShowWarning(false);
    }
}

void QGameSystem::SetShowWarning(bool on)
{
    Settings.ShowWarning = on;
    SetDebugOutputFlag(on);
}

void QGameSystem::ToggleSkipRead()
{
    Settings.SkipRead = !Settings.SkipRead;
    Settings.SkipReadChanged(); // the mark follows now, so the frame's look starts from here
    EnvPath.Menu.CheckItem(33, Settings.SkipRead);
}

void QGameSystem::ToggleAutoMode()
{
    Settings.AutoMode = !Settings.AutoMode;
    Settings.AutoModeChanged();
    EnvPath.Menu.CheckItem(37, Settings.AutoMode);
}

void QGameSystem::SetCursorFile(const std::string& name)
{
    CursorFileName = name;
    if (name.empty()) {
        SetSystemArrowCursor();
        return;
    }
    CDataFile file;
    if (file.Read(ExeFolder + name) != 0 || !file.GetMemory())
        return; // the previous cursor stays
    SetCursorFromFileBytes(std::span<const std::uint8_t>(file.GetMemory(), file.GetSize()));
}

void QGameSystem::ShowCursor()
{
    CursorVisible = true;
    if (CAppObject* app = CAppObject::GetMainApp())
        app->GetWindow().SetCursorVisible(true);
}

void QGameSystem::HideCursor()
{
    CursorVisible = false;
    if (CAppObject* app = CAppObject::GetMainApp())
        app->GetWindow().SetCursorVisible(false);
}

void QGameSystem::SetCaption(const std::string& text)
{
    SystemCaption = text;
    if (WindowHandle window = GetMainWindowHandle())
        window->SetTitle(text);
}

namespace {

// The members of group "GAM", in their order: of the game system, or of a fresh record with
// the same names.
template <class Game>
void ExchangeGame(QSerialize& serializer, Game& game)
{
    serializer.Start("GAM", 0);
    serializer.Set(game.SystemMode, "SystemMode");
    serializer.Set(game.SystemStr, "SystemStr");
    serializer.Set(game.InnerResult, "InnerResult");
    serializer.Set(game.InnerResultMsg, "InnerResultMsg");
    serializer.Set(game.LastSelect, "LastSelect");
    serializer.Set(&game.LastOnButton, "LastOnButton");
    serializer.Set(game.LastSelectX, "LastSelectX");
    serializer.Set(game.LastSelectY, "LastSelectY");
    serializer.Set(game.ClickInterruptFlag, "ClickInterruptFlag");
    serializer.Set(game.ClickInterruptFile, "ClickInterruptFile");
    serializer.Set(game.SaveMessage[0], "SaveMessage[0]");
    serializer.Set(game.SaveMessage[1], "SaveMessage[1]");
    serializer.Set(game.SaveMosaic, "SaveMosaic");
    serializer.Set(game.CursorFileName, "CursorFileName");
    serializer.Set(game.CursorVisible, "CursorVisible");
    serializer.Set(game.SystemCaption, "SystemCaption");
    serializer.Set(game.AbortFlag, "AbortFlag");
    serializer.End();
}

struct QSavedGame {
    int SystemMode = 0;
    std::string SystemStr;
    int InnerResult = 0;
    std::string InnerResultMsg;
    int LastSelect = 0;
    std::vector<int> LastOnButton;
    int LastSelectX = 0;
    int LastSelectY = 0;
    int ClickInterruptFlag = 0;
    std::string ClickInterruptFile;
    std::string SaveMessage[2];
    int SaveMosaic = 0;
    std::string CursorFileName;
    bool CursorVisible = true;
    std::string SystemCaption;
    bool AbortFlag = false;
};

}  // namespace

void QGameSystem::CheckSaved(QSerialize& serializer) const
{
    QSavedGame fresh;
    ExchangeGame(serializer, fresh);
    // A click interrupt would start a script that is gone, and that ends the game.
    if (fresh.ClickInterruptFlag != 0 && !IsScriptFileThere(fresh.ClickInterruptFile)) {
        g_ErrorLog.Printf("Err. スクリプト %s が見つかりません.", fresh.ClickInterruptFile.c_str());
        serializer.MarkDamaged(MissingScriptReason(fresh.ClickInterruptFile));
    }
}

void QGameSystem::Exchange(QSerialize& serializer)
{
    ExchangeGame(serializer, *this);
    if (serializer.GetSaveMode())
        return;
    SetCursorFile(CursorFileName);
    if (CursorVisible)
        ShowCursor();
    else
        HideCursor();
    SetCaption(SystemCaption);
    SavingEnabled = true;
    FrameRate.Reset();
}

void QGameSystem::StopAllSounds()
{
    if (Bgm)
        Bgm->Stop();
    if (Voice)
        Voice->Stop();
    if (SoundEffects)
        SoundEffects->StopAll();
}

void QGameSystem::CreateInput()
{
    if (GetMainWindowHandle())
        Input = std::make_unique<QInputState>();
}

void QGameSystem::UpdateInput()
{
    if (Input)
        Input->Update();
}

bool QGameSystem::IsEscapeDown() { return Input && Input->IsEscapeDown(); }
bool QGameSystem::IsDecidePushed() { return Input && Input->IsDecidePushed(); }
bool QGameSystem::IsCancelPushed() { return Input && Input->IsCancelPushed(); }
int QGameSystem::GetSystemKeyCode() { return Input ? Input->GetSystemKeyCode() : 0; }

void QGameSystem::ServeMenuCode(int code)
{
    if (!Layers)
        return;
    // The scripts' and the text window's requests meet the same conditions as the menu items.
    switch (code) {
    case kMenuRequestLoadPage:
        if (HasSaveLoadPage())
            Layers->ShowSystemLayer(0);
        break;
    case kMenuRequestSavePage:
        if (CanSave())
            Layers->ShowSystemLayer(1);
        break;
    case kMenuRequestQuickLoad:
        if (HasSaveLoadPage() && SaveSlots.SlotZeroExists())
            Layers->ShowSystemLayer(2);
        break;
    case kMenuRequestQuickSave:
        if (CanSave())
            Layers->ShowSystemLayer(3);
        break;
    case kMenuRequestHideLayers:
        Layers->CheckInputLayers();
        break;
    default:
        break;
    }
}

bool QGameSystem::IsLayerIdle() { return !Layers || Layers->IsIdle(); }

bool QGameSystem::IsMoviePlaying() { return Layers && Layers->GetState() == QLayerBase::kMovie; }

void QGameSystem::EnableMenuItem(int id, bool enabled) { EnvPath.Menu.EnableItem(id, enabled); }

void QGameSystem::NameDrawTarget()
{
    SetCurrentDrawTarget(Screen ? Screen->GetSecondary() : nullptr);
}

void QGameSystem::UpdateLayers()
{
    if (Layers)
        Layers->Update();
}

bool QGameSystem::RunScript()
{
    return Runner && Runner->Run();
}

void QGameSystem::StartScript(const std::string& name)
{
    if (Runner)
        Runner->StartScript(name);
}

std::optional<std::pair<int, int>> QGameSystem::GetWindowPosition()
{
    // Minimised as the window's own messages tell it: the host may not report it itself.
    CAppObject* app = CAppObject::GetMainApp();
    WindowHandle window = app ? app->GetWindow().GetHandle() : nullptr;
    if (!window || Settings.FullScreen || app->GetWindow().IsMinimized())
        return std::nullopt;
    const QWindowRect rect = window->GetOuterRect();
    return std::make_pair(rect.left, rect.top);
}

void QGameSystem::PresentScreen()
{
    if (Layers)
        Layers->Present();
    else if (Screen)
        Screen->Redraw(nullptr, 0);
}
