#pragma once
// The player run in the test's own process: a game folder made for it, the player's
// application run on the calling thread until the play ends, and the ways a user or the system
// asks it to quit, posted at a given pump turn.
#include "core/shell/QlsPlayerApp.h"
#include "core/system/EndWatch.h"
#include "core/system/QGameSystem.h"
#include "foundation/app/IdleHandler.h"
#include "foundation/app/WinMain.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/runtime/ModulePath.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>

// The quits an ended play leaves on the calling thread, taken: the one its main window's end posts
// for the process's message loop, and a quit signal that waited for a window that never came (or
// that the window system still holds). The end watch of a later start-up that runs past its first
// look would find either and end that play before its first line.
inline void TakeTheQuitsAPlayLeft()
{
    PumpWindowEvents();
    const auto quit = [](const QWindowMessage& message) {
        return CEndWatch::EndsThePlay(message) || CEndWatch::AsksWhetherToEnd(message);
    };
    // Their windows are gone: dispatched, they reach nobody.
    while (DispatchWaitingMessage(quit)) {
    }
    TakeQuitWaitingForAWindow();
}

// An in-process game "Name" (by default one that waits a minute), run as if from
// "Name.x86_64" in the folder; the folder is the working folder while the guard lives, and the
// quits its play left go with it.
class CInProcessGame {
public:
    CInProcessGame(const CTempFolder& folder, const std::string& name,
                   const std::string& script = "@CWT 60000\r\n@CED\r\n", const std::string& project = {})
        : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::create_directory(folder.Host(name));
        folder.Write(name + "/Game.qls", "$GSS = \"" + name + "\\Start.qsn\"\r\n" + project);
        folder.Write(name + "/Start.qsn", script);
        const std::string module = folder.Host(name + ".x86_64");
        SetHostModulePath(module.c_str());
        std::filesystem::current_path(folder.Host());
    }
    ~CInProcessGame()
    {
        TakeTheQuitsAPlayLeft();
        std::filesystem::current_path(m_Previous);
    }
    CInProcessGame(const CInProcessGame&) = delete;
    CInProcessGame& operator=(const CInProcessGame&) = delete;

private:
    std::filesystem::path m_Previous;
};

inline void RunPlayer()
{
    QGameSystem system;
    CQlsPlayerApp app(system);
    app.Run();
}

// Posts one way of quitting at a given pump turn and counts the turns.
class CQuitter : public CIdleHandler {
public:
    enum class Way { CloseBox, Signal, Escape, MinimisedClose, MenuQuit };
    CQuitter(Way way, int turn) : m_Way(way), m_Turn(turn) {}
    void OnIdle() override
    {
        if (++m_Turns == m_Turn)
            Ask(m_Way);
    }
    // The way's message (or key) to the game window, at once.
    static void Ask(Way way) { Ask(way, GetMainWindowHandle()); }
    // The same to a window named, from any thread.
    static void Ask(Way way, WindowHandle window)
    {
        switch (way) {
        case Way::CloseBox: PostWindowMessage(window, kMessageClose, 0, 0); break;
        case Way::Signal: PostWindowMessage(window, kMessageQuitRequest, 0, 0); break;
        case Way::Escape: PushKeyEvent(window, kKeyEscape, true); break;
        case Way::MinimisedClose:
            PostWindowMessage(window, kMessageSize, kSizeMinimized, 0);
            PostWindowMessage(window, kMessageClose, 0, 0);
            break;
        case Way::MenuQuit: PostWindowMessage(window, kMessageCommand, 50015, 0); break;
        }
    }
    Way m_Way;
    int m_Turn;
    int m_Turns = 0;
};

// The four ways a player ends a play from the window, by name.
struct CNamedQuitWay {
    const char* name;
    CQuitter::Way way;
};
inline constexpr CNamedQuitWay kWindowQuitWays[] = {{"Esc", CQuitter::Way::Escape},
                                                    {"close box", CQuitter::Way::CloseBox},
                                                    {"quit signal", CQuitter::Way::Signal},
                                                    {"menu's quit", CQuitter::Way::MenuQuit}};
