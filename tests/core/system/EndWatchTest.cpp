// What a long frame looks for between its layer effects or the lines of a load, and when it looks.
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
    // The next frame starts over (a stand-in's answer, say).
    watch.BeginFrame();
    EXPECT_FALSE(watch.IsEndAsked(nullptr));
    EXPECT_EQ(watch.m_Looks, 2);
}

TEST(EndWatchTest, TheStartUpLooksAsOneLongFrameAndItsEndHoldsUntilTheFirstFrame)
{
    FakeClock clock(1000);
    ScopedClock useClock(clock);
    CCountingWatch watch;
    watch.m_Answer = true;
    // Neither started up nor in a frame (a stand-in core's work): never a look.
    for (int ms = 0; ms < 300; ms += 10) {
        clock.Advance(10);
        EXPECT_FALSE(watch.IsEndAsked(nullptr));
    }
    EXPECT_EQ(watch.m_Looks, 0);
    // The start-up's loads (the project file, the start script) answer a quit as a frame does.
    watch.m_Answer = false;
    watch.BeginStartUp();
    clock.Advance(CEndWatch::kFirstLookMs);
    EXPECT_FALSE(watch.IsEndAsked(nullptr));
    EXPECT_EQ(watch.m_Looks, 1);
    watch.m_Answer = true;
    clock.Advance(CEndWatch::kLookIntervalMs);
    EXPECT_TRUE(watch.IsEndAsked(nullptr));
    // Found before the first frame: it stands, without more looks, until a frame begins.
    clock.Advance(5000);
    EXPECT_TRUE(watch.HasFoundAnEnd());
    EXPECT_TRUE(watch.IsEndAsked(nullptr));
    EXPECT_EQ(watch.m_Looks, 2);
}

TEST(EndWatchTest, TheMessagesThatEndThePlayOrAskWhetherTo)
{
    enum Kind { Ends, Asks, Neither };
    const struct {
        const char* name;
        QWindowMessage message;
        Kind kind;
    } cases[] = {
        {"close box", {nullptr, kMessageClose, 0, 0}, Asks},
        {"quit", {nullptr, kMessageQuit, 0, 0}, Ends},
        {"quit signal", {nullptr, kMessageQuitRequest, 0, 0}, Ends},
        {"window destroyed", {nullptr, kMessageWindowGone, 0, 0}, Ends},
        {"Esc pressed", {nullptr, kMessageKeyDown, kKeyEscape, 0}, Ends},
        {"Esc held (repeat)", {nullptr, kMessageKeyDown, kKeyEscape, 1}, Ends},
        {"Esc released", {nullptr, kMessageKeyUp, kKeyEscape, 0}, Neither},
        {"Enter pressed", {nullptr, kMessageKeyDown, kKeyReturn, 0}, Neither},
        {"the menu's quit", {nullptr, kMessageCommand, 50015, 0}, Asks},
        {"the menu's quit, high word set", {nullptr, kMessageCommand, 0x10000 + 50015, 0}, Asks},
        {"the menu's load page", {nullptr, kMessageCommand, 50011, 0}, Neither},
        {"a click", {nullptr, kMessageLButtonDown, kMouseLeft, 0}, Neither},
        {"a minimise", {nullptr, kMessageSize, kSizeMinimized, 0}, Neither},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CEndWatch::EndsThePlay(c.message), c.kind == Ends) << c.name;
        EXPECT_EQ(CEndWatch::AsksWhetherToEnd(c.message), c.kind == Asks) << c.name;
    }
}

} // namespace
