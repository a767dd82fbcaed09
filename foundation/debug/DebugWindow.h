#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

// What the report functions need of the debug window: somewhere to add lines.
class IDebugLineSink {
public:
    virtual ~IDebugLineSink() = default;
    // Adds one line. Safe from any thread.
    virtual void Out(std::string_view line) = 0;
    // True once the user has closed the window (its thread left MainThread).
    virtual bool IsClosed() const = 0;
    // Brings the window in front of the others, the focus left where it is.
    virtual void Raise() {}
    // Once the main window exists: a window opened before it, placed without it, moves to its
    // place beside it (as one opened now would be placed).
    virtual void FollowMainWindow() {}
};

// Makes and starts a debug window; null when none could be made.
using DebugWindowFactory = std::function<std::unique_ptr<IDebugLineSink>()>;

// The one process-wide slot that owns the debug window. Used on the primary thread.
//
// Opens a debug window unless the full-screen flag is set or an open one exists. A window the
// user has closed is deleted first and a new one opened, so a later error is never lost. It
// opens in front without taking the keyboard from the game.
void OpenDebugWindow();
// OpenDebugWindow for the user's own opening (Shift+F12): a window it opens shows the kept
// reports first (see AddDebugWindowLine), and one already open comes in front. A window an
// error opens starts with that error.
void OpenDebugWindowWithHistory();
// Brings an open debug window in front of the other windows (not in full screen), the focus
// left where it is: one opened before the game window (an error in the start files) is not left
// behind it.
void RaiseDebugWindow();
// Moves an open debug window that was opened before the main window (an error in the start
// files) to its place beside the main window, now that it exists; run when the main window has
// been made. One opened after it stays where it is (the user may have moved it).
void PlaceDebugWindowByMainWindow();
// True when a debug window exists and the user has closed it.
bool IsDebugWindowClosed();
// The window in the slot (null when none); it stays owned by the slot.
IDebugLineSink* PeekDebugWindow();
// True when a debug window is in the slot (closed or not).
bool HasDebugWindow();
// Deletes the window in the slot, if any, and clears the slot.
void DeleteDebugWindow();
// Adds text as one line (one final line feed dropped) to an open debug window, and always to
// the kept reports: a window the user opens later shows them first, so the reports found before
// Shift+F12 are not lost. The newest kDebugWindowKeptLines are kept.
void AddDebugWindowLine(std::string_view text);
// Keeps text as AddDebugWindowLine does but shows it only in a window the user opens later (a
// gated report while the debug output is off).
void KeepDebugWindowLine(std::string_view text);
inline constexpr std::size_t kDebugWindowKeptLines = 2000;
// Forgets the kept reports (tests that start afresh).
void ClearDebugWindowHistory();

// Replaces the factory that OpenDebugWindow uses and returns the previous one. Tests install
// one that captures lines (see DebugLineCapture.h); the default makes a CDebugListWindow.
DebugWindowFactory SetDebugWindowFactory(DebugWindowFactory factory);
