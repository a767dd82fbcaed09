#pragma once
// Whether the play is being asked to end while a frame draws for long (a script queued a great
// many layer effects): Esc pressed, the window's close box, the menu's quit, a quit signal, the
// window destroyed by another program. The draw stops there, and the frame loop then ends as it
// does for each of these between frames (the close box and the menu's quit still ask first). A
// frame of ordinary length never looks; a long one looks every few tens of milliseconds, and
// meanwhile the window goes on showing its last whole frame with the menu band alive over it.
#include <cstdint>

class CDirectDraw;
struct QWindowMessage;

class CEndWatch {
public:
    // How long a frame runs before its first look, and between looks.
    static constexpr std::uint32_t kFirstLookMs = 100;
    static constexpr std::uint32_t kLookIntervalMs = 50;

    virtual ~CEndWatch() = default;
    // At the start of every frame: nothing is asked yet.
    void BeginFrame();
    // True from the look that found an end until the next frame begins.
    bool IsEndAsked(CDirectDraw* screen);
    // A waiting message that ends the play, or asks whether to.
    static bool EndsThePlay(const QWindowMessage& message);

protected:
    // The host's events into the queue (nothing taken), the window shown again where the band
    // changed, then the queue read.
    virtual bool Look(CDirectDraw* screen);

private:
    std::uint32_t m_FrameBegan = 0;
    std::uint32_t m_LastLook = 0;
    bool m_Asked = false;
};
