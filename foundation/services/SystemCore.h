#pragma once
// What the engine's lower parts (input state, script commands) use of the game-system object.
// The game core derives its system object from QSystemCore and installs it for its lifetime;
// tests install a stand-in. Used on the primary thread only.
#include <cstdint>
#include <string>
#include <vector>

// The pending menu codes that the Request operations leave for the next frame.
enum QMenuRequest : int {
    kMenuRequestNone = 0,
    kMenuRequestLoadPage = 11,
    kMenuRequestSavePage = 12,
    kMenuRequestQuickLoad = 13,
    kMenuRequestQuickSave = 14,
    kMenuRequestHideLayers = 24,
};

class QSystemCore {
public:
    virtual ~QSystemCore() = default;

    // Saved with the save slots, by these names.
    int SystemMode = 0;        // 0 while the script runs; above 0 the block game's frame step runs
    std::string SystemStr;     // handed to the block game by "@CIP"
    int InnerResult = 0;       // the block game's result ("@CIR")
    int LastSelect = 0;        // the last choice (dialogs, buttons, maps; timed click wait 1/0)
    int ClickInterruptFlag = 0;     // 0 or 1
    std::string ClickInterruptFile; // script started by the click interrupt
    std::string SaveMessage[2];     // texts drawn into a saved slot's picture
    int SaveMosaic = 0;
    std::string SystemCaption;  // kept by SetCaption
    std::string CursorFileName; // kept by SetCursorFile

    // Not saved: while false the save and quick-save menu entries stay disabled.
    bool SavingEnabled = true;
    // One letter per entry of the project's voice-name list: "E" skips that voice, "D" plays it.
    std::string VoiceSwitchFlags;
    // The project's voice-name list ("$GIV"): the voice player skips a voice whose file name
    // begins with entry i (any letter case) while VoiceSwitchFlags[i] is 'E'. None by default.
    virtual const std::vector<std::string>& GetVoiceGroups() const;

    // Show or hide the mouse cursor and keep the cursor-visible flag.
    virtual void ShowCursor() = 0;
    virtual void HideCursor() = 0;
    // Keeps SystemCaption and sets the main window's title.
    virtual void SetCaption(const std::string& text) = 0;
    // Keeps CursorFileName and loads that cursor relative to the program's folder.
    virtual void SetCursorFile(const std::string& name) = 0;

    // Leave a pending menu code (QMenuRequest) for the next frame. Quick load only when save
    // slot 0 exists.
    virtual void RequestLoadPage() = 0;
    virtual void RequestSavePage() = 0;
    virtual void RequestQuickLoad() = 0;
    virtual void RequestQuickSave() = 0;
    virtual void RequestHideLayers() = 0;
    // Requests the other display mode (window or full screen).
    virtual void ToggleScreenMode() = 0;
    // Open the help file found at start-up; the project's home page when one is set.
    virtual void OpenHelp() = 0;
    virtual void OpenHomePage() = 0;
    // The text window's control buttons: flip skipping read lines or automatic mode, start
    // fast forward, ask for one page forward in the history browse (one-frame request). These
    // act on the installed user settings; the game core also keeps its menu marks in step.
    virtual void ToggleSkipRead();
    virtual void ToggleAutoMode();
    virtual void StartFastForward();
    virtual void RequestForward();

    // Whether the play is ending while the frame works for long (draws a great many layer
    // effects, loads a huge definition file): Esc pressed, a quit signal, the window gone, or the
    // close box or the menu's quit answered Yes (their question comes up at once, and on No the
    // work goes on). True from then until the next frame begins, and the frame loop ends at its
    // next turn: the work under way may stop where it is, its result is never shown. The game
    // core looks only from a frame's 100th millisecond on, then every 50 ms; each question reads
    // the clock, so a loop of many short steps asks through a CEndAskGate (EndAskGate.h). False
    // before the first frame and in stand-ins.
    virtual bool IsEndAsked() { return false; }

    // True when the file layer finds the name: on disk or in a pack archive (CDataFile::Exists
    // gives 0).
    static bool FileExists(const std::string& name);
};

// The installed system object; null when none is installed.
QSystemCore* GetSystemCore();
// Installs the system object (not owned); returns the previous one. Null uninstalls.
QSystemCore* SetSystemCore(QSystemCore* core);
