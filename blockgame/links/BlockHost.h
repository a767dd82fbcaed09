#pragma once
// What the block game needs of the game core besides the engine-wide services (system object,
// screen size, frame time, random source): this frame's input, the click interrupt, the frame
// pacer's load, the fixed-step switch, the game folder's name, and whether a stage loaded.
#include <string>

class IBlockHost {
public:
    virtual ~IBlockHost() = default;

    // Decide (click, Enter, Space, joystick button) was pushed this frame.
    virtual bool IsDecidePushed() = 0;
    // The mouse x on the screen, in the input snapshot in effect.
    virtual int GetMouseX() = 0;
    // A click interrupt fired this frame.
    virtual bool IsAbortRequested() = 0;
    // The average frame time as a percentage of the target interval, 1..199.
    virtual int GetLoadPercent() = 0;
    virtual void SetFixedStep(bool on) = 0;
    // The game folder (relative to the program's folder).
    virtual std::string GetGameFolder() = 0;
    // Each stage load's outcome; false after its error box was shown. A game whose first stage
    // does not load did not start.
    virtual void NoteStageLoad(bool loaded) = 0;
};
