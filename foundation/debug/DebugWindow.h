#pragma once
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
};

// Makes and starts a debug window; null when none could be made.
using DebugWindowFactory = std::function<std::unique_ptr<IDebugLineSink>()>;

// The one process-wide slot that owns the debug window. Used on the primary thread.
//
// Opens a debug window unless the full-screen flag is set or an open one exists. A window the
// user has closed is deleted first and a new one opened, so a later error is never lost.
void OpenDebugWindow();
// True when a debug window exists and the user has closed it.
bool IsDebugWindowClosed();
// The window in the slot (null when none); it stays owned by the slot.
IDebugLineSink* PeekDebugWindow();
// True when a debug window is in the slot (closed or not).
bool HasDebugWindow();
// Deletes the window in the slot, if any, and clears the slot.
void DeleteDebugWindow();
// Adds text as one line to an open debug window (one final line feed dropped); else drops it.
void AddDebugWindowLine(std::string_view text);

// Replaces the factory that OpenDebugWindow uses and returns the previous one. Tests install
// one that captures lines (see DebugLineCapture.h); the default makes a CDebugListWindow.
DebugWindowFactory SetDebugWindowFactory(DebugWindowFactory factory);
