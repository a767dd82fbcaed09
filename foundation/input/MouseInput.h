#pragma once
// The live mouse: position in game-picture pixels, left and right button flags and the wheel
// step, as the platform's mouse device keeps them from the window's mouse events.
#include <cstdint>

class CMouseInput {
public:
    // Starts the platform's input feed for the object's lifetime.
    CMouseInput();
    virtual ~CMouseInput();
    CMouseInput(const CMouseInput&) = delete;
    CMouseInput& operator=(const CMouseInput&) = delete;

    // The cursor position. Unless the keep-buttons option is set, a cursor outside the picture
    // clears both button flags.
    virtual void GetPos(int& x, int& y);
    virtual bool IsRightDown();
    virtual bool IsLeftDown();
    // Position (as GetPos) and buttons: bit 0 right, bit 1 left.
    virtual void GetState(int& x, int& y, int& buttons);
    // Buttons down now and not at the previous call; then the previous flags follow. Returns left.
    virtual bool GetPushed(bool& left, bool& right);
    // Forgets the previous flags, so a held button counts as pushed again.
    virtual void ResetEdges();
    // Moves the cursor to a picture position.
    virtual void SetPos(int x, int y);
    virtual void SetKeepButtons(int keep);
    // The wheel step of the last turn (-1 forward, +1 backward, 0 none), reported once.
    virtual int TakeWheel();

    // Button bits of GetState.
    static constexpr int kButtonRight = 1;
    static constexpr int kButtonLeft = 2;

protected:
    std::uint8_t m_PrevRight = 0;
    std::uint8_t m_PrevLeft = 0;
    int m_KeepButtons = 0;

private:
    bool m_FeedAcquired = false;
};
