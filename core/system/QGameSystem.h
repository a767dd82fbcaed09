#pragma once
// The runtime's game-system object: system state shared by scripts and the block game, the
// paths, settings and frame pacing, and the subsystems it creates in Init, steps in Update and
// Draw, and saves and frees in Term. Installed as the engine's QSystemCore while it lives.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/frame/QFrameRate.h"
#include "core/system/EndWatch.h"
#include "core/saves/QSaveSlotArchive.h"
#include "core/paths/QEnvPath.h"
#include "core/settings/UserIniFile.h"
#include "core/settings/QProjectSettings.h"
#include "foundation/serialize/SaveParticipant.h"
#include "foundation/services/LayerHost.h"
#include "foundation/services/MTRandomHolder.h"
#include "foundation/services/SystemCore.h"

class CDirectDraw;
class QBgmPlayer;
class QDirtyTileMap;
class QInputState;
class QLayerBase;
class QPassedLine;
class QQftFile;
class QScope;
class QScriptRunner;
class QSerialize;
class QSoundEffectPlayer;
class QTextDraw;
class QTextHistory;
class QVoicePlayer;

class QGameSystem : public QSystemCore, public QLayerHost, public ISaveParticipant {
public:
    QGameSystem();
    ~QGameSystem() override;
    QGameSystem(const QGameSystem&) = delete;
    QGameSystem& operator=(const QGameSystem&) = delete;

    // The installed game-system object; null when none.
    static QGameSystem* Get();

    // Before the window exists: paths, Game.qls, per-user file names, user settings, frame
    // timer, random seed. A quit while it reads (EndWatch.HasFoundAnEnd) ends the game before
    // it has a window; one during Init starts nothing, and the first Update ends the play.
    void LoadStartup();
    // After the window and the screen object exist (screen may be null in tests). A game that
    // cannot start (no game folder, Game.qls is no project file, the start script is missing or
    // unreadable) is reported in an error box and on stderr, ExitCode becomes 1 and no script
    // starts.
    void Init(CDirectDraw* screen);
    // The error box (and stderr line) of a game that ran out of memory; ExitCode becomes 1.
    void ReportOutOfMemory();
    // The block game's stage loaded or not (its error box was shown). Without a start script
    // the built-in block game is the whole game: its first stage not loading is a start that
    // failed, so ExitCode becomes 1.
    void NoteBlockStageLoad(bool loaded);
    // One frame; false ends the frame loop (Esc held, the last frame found an end and stopped
    // its draw or load there, or the top script has ended).
    bool Update();
    void Draw();
    bool CanDraw();
    bool UpdateWithoutDraw();
    // Writes the per-user files (not after a start that failed: they stay as they were) and
    // frees the subsystems. Files kept as they are (read-only, unreadable, no regular file) are
    // not written; a damaged game-variables or read-lines file is set aside first.
    void Term();
    // The end of a play whose display was lost (its X server ended, or it dropped the player),
    // run inside Xlib's handler: the per-user files as Term writes them, asking the display
    // nothing (the window's place stays as it was saved before). Nothing before Init has
    // made the game's objects, and nothing again once Term has written them.
    void EndAfterDisplayLoss();

    // Requests of the menus, the text window and "@MNF".
    void RequestLoadPage() override { Settings.PendingMenuCode = kMenuRequestLoadPage; }
    void RequestSavePage() override { Settings.PendingMenuCode = kMenuRequestSavePage; }
    void RequestQuickLoad() override { Settings.PendingMenuCode = kMenuRequestQuickLoad; }
    void RequestQuickSave() override { Settings.PendingMenuCode = kMenuRequestQuickSave; }
    void RequestHideLayers() override { Settings.PendingMenuCode = kMenuRequestHideLayers; }
    void ToggleScreenMode() override;
    void ToggleSkipRead() override;
    void StartFastForward() override { Settings.FastForward = true; }
    void ToggleAutoMode() override;
    void RequestRewind() { Settings.RewindRequest = true; }
    void RequestForward() override { Settings.ForwardRequest = true; }
    void OpenHelp() override { EnvPath.OpenHelp(); }
    void OpenHomePage() override { EnvPath.OpenHomePage(); }

    void SetCursorFile(const std::string& name) override;
    void ShowCursor() override;
    void HideCursor() override;
    void SetCaption(const std::string& text) override;
    // The "Debug.ShowWarning" setting, mirrored to the engine's gated reports.
    void SetShowWarning(bool on);

    // Group "GAM" of a save slot; restoring it re-applies the cursor and the caption, allows
    // saving and restarts the frame timing.
    void Exchange(QSerialize& serializer) override;
    void CheckSaved(QSerialize& serializer) const override;

    const std::vector<std::string>& GetVoiceGroups() const override { return EnvPath.VoiceGroups; }

    // What the layer manager asks each frame.
    bool HasSaveLoadPage() override { return !EnvPath.QsvPath.empty(); }
    // The save page and the quick save open only when saving is allowed and a snapshot exists.
    bool CanSave() { return HasSaveLoadPage() && SavingEnabled && SaveSlots.IsSnapshotReady(); }
    void EnableMenuItem(int id, bool enabled) override;
    // Between Update's start and the next frame's: Esc, a quit signal, or the close box or the
    // menu's quit answered Yes, while the frame drew or loaded for long.
    bool IsEndAsked() override { return EndWatch.IsEndAsked(Screen); }

    // Besides the engine-visible fields of QSystemCore (saved with them).
    std::string InnerResultMsg;
    std::vector<int> LastOnButton;
    int LastSelectX = 0;
    int LastSelectY = 0;
    bool CursorVisible = true;
    bool AbortFlag = false;
    int ScreenWidth = 640;
    int ScreenHeight = 480;
    // The process's exit status: 0, or 1 when the game could not start.
    int ExitCode = 0;
    std::string ExeFolder;
    QEnvPath EnvPath;
    QProjectSettings Settings;
    QFrameRate FrameRate;
    CMTRandomHolder Random;
    CDirectDraw* Screen = nullptr;
    CEndWatch EndWatch;

    // The subsystems that exist so far; null outside Init..Term.
    std::unique_ptr<QDirtyTileMap> DirtyTiles;
    std::unique_ptr<QLayerBase> Layers;
    std::unique_ptr<QInputState> Input;
    std::unique_ptr<QTextDraw> TextDraw;
    std::unique_ptr<QBgmPlayer> Bgm;
    std::unique_ptr<QVoicePlayer> Voice;
    std::unique_ptr<QSoundEffectPlayer> SoundEffects;
    std::unique_ptr<QScope> Scope;
    std::unique_ptr<QScriptRunner> Runner;
    std::unique_ptr<QPassedLine> PassedLine;
    std::unique_ptr<QTextHistory> TextHistory;
    std::unique_ptr<QQftFile> Fonts;

    // Installed as the engine's save slots between Init and Term; the slots hold this system
    // and the subsystems above.
    QSaveSlotArchive SaveSlots{{*this, Layers, Runner, Scope, Bgm, Voice, SoundEffects}, EnvPath, Settings};

protected:
    // Seams over the subsystems, so the frame logic runs without a window in tests.
    virtual void CreateInput();
    virtual void UpdateInput();
    virtual bool IsEscapeDown();
    virtual bool IsDecidePushed();
    virtual bool IsCancelPushed();
    virtual int GetSystemKeyCode();
    // No screen transition, dialog, system page or movie runs (true without a layer manager).
    virtual bool IsLayerIdle();
    virtual bool IsMoviePlaying();
    // Serves a pending menu code (11 to 14, 24) while no inner program runs.
    virtual void ServeMenuCode(int code);
    virtual bool RunScript();
    virtual void StartScript(const std::string& name);
    // Music, voice and every sound effect of the global player (also before a movie).
    void StopAllSounds() override;
    // The window's normal-state outer corner; none in full screen, minimised or without one.
    virtual std::optional<std::pair<int, int>> GetWindowPosition();
    // Points the layers' drawing at the screen's back surface.
    virtual void NameDrawTarget();
    // The layer manager's frame: step, draw, present what changed.
    virtual void UpdateLayers();
    // The whole back surface to the window.
    virtual void PresentScreen();

private:
    // False (after the error box) when the game cannot start.
    bool CheckStart();
    // The game thread's end check is the end watch's, from the start-up to Term.
    void InstallEndCheck();
    void RemoveEndCheck();
    // The per-user files written (left as they were after a start that failed), once.
    void EndUserFiles(bool displayLost);
    // At exit: the system-generated file, the read-line flags and the settings (with the
    // window's place, when known); the files that could not be written are named in an error
    // box (and on stderr) with the reason.
    void SaveUserFiles(std::optional<std::pair<int, int>> windowPos);

    std::unique_ptr<QUserIniFile> m_IniFile;
    bool m_ProjectFileUnreadable = false;
    bool m_BlockStageLoaded = false;
    // The game folder the program looked for, when it is not there (engine path).
    std::string m_MissingGameFolder;
    QSystemCore* m_PreviousCore = nullptr;
    QRandomHolder* m_PreviousRandom = nullptr;
    QUserSettings* m_PreviousSettings = nullptr;
    QIniFile* m_PreviousIni = nullptr;
    // The game thread's end check before Init installed the play's (ThreadEndCheck.h).
    std::function<bool()> m_PreviousEndCheck;
    bool m_EndCheckInstalled = false;
    bool m_Initialized = false;
    bool m_UserFilesEnded = false;
};
