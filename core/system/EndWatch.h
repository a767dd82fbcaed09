#pragma once
// Whether the play is ending while a frame, or the game's start-up before the first frame, works
// for long (a script queued a great many layer effects, loads a huge definition file, opens a
// movie): Esc pressed, a quit signal, the window destroyed by another program, or the window's
// close box or the menu's quit answered Yes. Those two ask first, at once: answered No, the work
// goes on. The work stops at a yes, and the frame loop then ends as it does for each of these
// between frames (before it runs a frame at all when the start-up found it). A frame of ordinary
// length never looks; a long one looks every few tens of milliseconds, and meanwhile the window
// goes on showing its last whole frame with the menu band alive over it.
#include <cstdint>

class CDirectDraw;
struct QWindowMessage;

class CEndWatch {
public:
    // How long a frame runs before its first look, and between looks.
    static constexpr std::uint32_t kFirstLookMs = 100;
    static constexpr std::uint32_t kLookIntervalMs = 50;

    virtual ~CEndWatch() = default;
    // At the start of the game's start-up, which the watch treats as one long frame until the
    // first frame begins.
    void BeginStartUp();
    // At the start of every frame: nothing is asked yet. Before BeginStartUp or the first frame
    // the watch never looks.
    void BeginFrame();
    // True from the look that found an end until the next frame begins.
    bool IsEndAsked(CDirectDraw* screen);
    // Whether a look of this frame found an end (nothing is looked at).
    bool HasFoundAnEnd() const { return m_Asked; }
    // A waiting message that ends the play.
    static bool EndsThePlay(const QWindowMessage& message);
    // A waiting message that asks the player whether to end it.
    static bool AsksWhetherToEnd(const QWindowMessage& message);

protected:
    // The host's events into the queue, the window shown again where the band changed, then the
    // queue read: the messages that end the play are left for the frame loop, those that ask are
    // served at once (their question shows now).
    virtual bool Look(CDirectDraw* screen);

private:
    std::uint32_t m_FrameBegan = 0;
    std::uint32_t m_LastLook = 0;
    bool m_InFrame = false;
    bool m_Asked = false;
};
