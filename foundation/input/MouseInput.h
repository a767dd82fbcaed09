#pragma once
// The live mouse, a window hook: button flags and the wheel step from the game window's mouse
// messages; the position (game-picture pixels) from the platform's mouse device. A click whose
// press and release both come between two reads still reads down at the next read
// (PressLatch.h); GetPushed and the snapshot's Poll are those reads.
#include "foundation/window/WindowHook.h"
#include "platform/input/PressLatch.h"

#include <cstdint>

class CMouseInput : public IWindowHook {
public:
    // Hooks the calling thread's application window; window (the calling thread's main window
    // by default) gives the client size for the outside test and the cursor moves.
    CMouseInput();
    explicit CMouseInput(WindowHandle window);
    ~CMouseInput() override;
    CMouseInput(const CMouseInput&) = delete;
    CMouseInput& operator=(const CMouseInput&) = delete;

    // Mouse move, left/right down and up, wheel; always 0 (not handled).
    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) override;
    // The cursor position. Unless the keep-buttons option is set, a cursor outside the client
    // area clears both button flags.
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
    // Ends a read: clicks it saw are spent.
    void EndButtonLook() { m_ButtonLatch.EndLook(); }

    static constexpr std::size_t kLatchLeft = 0;
    static constexpr std::size_t kLatchRight = 1;
    CPressLatch<2> m_ButtonLatch;
    std::uint8_t m_PrevRight = 0;
    std::uint8_t m_PrevLeft = 0;
    int m_KeepButtons = 0;
    int m_Wheel = 0;

private:
    WindowHandle m_Window = nullptr;
    bool m_DevicesAcquired = false;
};
