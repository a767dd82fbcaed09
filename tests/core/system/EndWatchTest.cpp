// What a long frame looks for between its layer effects, and when it looks.
#include "core/system/EndWatch.h"

#include "platform/clock/FakeClock.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/WindowMessage.h"

#include <gtest/gtest.h>

namespace {

// Counts the looks and gives the answer set.
class CCountingWatch : public CEndWatch {
public:
    int m_Looks = 0;
    bool m_Answer = false;

protected:
    bool Look(CDirectDraw*) override
    {
        ++m_Looks;
        return m_Answer;
    }
};

TEST(EndWatchTest, AnOrdinaryFrameNeverLooksALongOneLooksEveryFiftyMilliseconds)
{
    FakeClock clock(1000);
    ScopedClock useClock(clock);
    CCountingWatch watch;
    watch.BeginFrame();
    // Asked between effects, a millisecond apart: nothing before the frame's 100th millisecond.
    for (int ms = 0; ms < 99; ++ms) {
        clock.Advance(1);
        EXPECT_FALSE(watch.IsEndAsked(nullptr));
    }
    EXPECT_EQ(watch.m_Looks, 0);
    clock.Advance(1);
    EXPECT_FALSE(watch.IsEndAsked(nullptr));
    EXPECT_EQ(watch.m_Looks, 1);
    for (int ms = 0; ms < 49; ++ms) {
        clock.Advance(1);
        watch.IsEndAsked(nullptr);
    }
    EXPECT_EQ(watch.m_Looks, 1);
    clock.Advance(1);
    watch.m_Answer = true;
    EXPECT_TRUE(watch.IsEndAsked(nullptr));
    EXPECT_EQ(watch.m_Looks, 2);
    // Found: the rest of the frame stops at once, without another look.
    clock.Advance(500);
    EXPECT_TRUE(watch.IsEndAsked(nullptr));
    EXPECT_EQ(watch.m_Looks, 2);
    // The next frame starts over (the close box was answered No, say).
    watch.BeginFrame();
    EXPECT_FALSE(watch.IsEndAsked(nullptr));
    EXPECT_EQ(watch.m_Looks, 2);
}

TEST(EndWatchTest, TheMessagesThatEndThePlayOrAskWhetherTo)
{
    const struct {
        const char* name;
        QWindowMessage message;
        bool ends;
    } cases[] = {
        {"close box", {nullptr, kMessageClose, 0, 0}, true},
        {"quit", {nullptr, kMessageQuit, 0, 0}, true},
        {"quit signal", {nullptr, kMessageQuitRequest, 0, 0}, true},
        {"window destroyed", {nullptr, kMessageWindowGone, 0, 0}, true},
        {"Esc pressed", {nullptr, kMessageKeyDown, kKeyEscape, 0}, true},
        {"Esc held (repeat)", {nullptr, kMessageKeyDown, kKeyEscape, 1}, true},
        {"Esc released", {nullptr, kMessageKeyUp, kKeyEscape, 0}, false},
        {"Enter pressed", {nullptr, kMessageKeyDown, kKeyReturn, 0}, false},
        {"the menu's quit", {nullptr, kMessageCommand, 50015, 0}, true},
        {"the menu's quit, high word set", {nullptr, kMessageCommand, 0x10000 + 50015, 0}, true},
        {"the menu's load page", {nullptr, kMessageCommand, 50011, 0}, false},
        {"a click", {nullptr, kMessageLButtonDown, kMouseLeft, 0}, false},
        {"a minimise", {nullptr, kMessageSize, kSizeMinimized, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CEndWatch::EndsThePlay(c.message), c.ends) << c.name;
}

} // namespace
