#pragma once
// What buttons read of the player's input each frame, and where the keyboard puts the cursor.
// The game's input state stands behind it; tests install their own.
class IButtonInput {
public:
    virtual ~IButtonInput() = default;

    virtual bool IsDecidePushed() = 0;
    virtual bool IsCancelPushed() = 0;
    // Numeric-keypad code of the direction pushed this frame, 0 for none.
    virtual int GetPushedDirection() = 0;
    virtual bool IsMouseMoved() = 0;
    // Game-picture pixels.
    virtual void GetMousePos(int& x, int& y) = 0;
    virtual void SetMousePos(int x, int y) = 0;
};

// The installed input, else the game's input state (nothing pushed while there is none).
IButtonInput& GetButtonInput();
// Installs an input (not owned; null goes back to the game's); returns the previous one.
IButtonInput* SetButtonInput(IButtonInput* input);
