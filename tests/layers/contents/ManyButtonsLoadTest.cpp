// A ".qbt" of tens of thousands of buttons, each named on four key lines: its load takes time in
// proportion to its lines, and a quit at any moment of it ends the load at once.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "layers/LayerTestScene.h"
#include "layers/layer/QLayer.h"
#include "support/CpuLimitedChild.h"
#include "support/IdleSystemCore.h"
#include "support/TempFolder.h"

namespace {

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The play's end as the game core answers it: from the moment of the quit on (a processor time
// of this thread; never when negative). It keeps the longest stretch between two questions.
class CEndFromMoment : public CIdleSystemCore {
public:
    explicit CEndFromMoment(double moment)
        : m_Moment(moment), m_Last(ThreadSeconds()), m_Previous(SetSystemCore(this))
    {
    }
    ~CEndFromMoment() override { SetSystemCore(m_Previous); }
    CEndFromMoment(const CEndFromMoment&) = delete;
    CEndFromMoment& operator=(const CEndFromMoment&) = delete;

    bool IsEndAsked() override
    {
        const double now = ThreadSeconds();
        m_LongestGap = std::max(m_LongestGap, now - m_Last);
        m_Last = now;
        return m_Moment >= 0 && now >= m_Moment;
    }
    // Since it was made; the stretch after the last question counts too.
    double LongestGap() { return std::max(m_LongestGap, ThreadSeconds() - m_Last); }

private:
    double m_Moment;
    double m_Last;
    double m_LongestGap = 0;
    QSystemCore* m_Previous;
};

class ManyButtonsLoad : public LayerScene {
protected:
    // The four key lines of each button (the draw number, place, hit size, state animations).
    std::string WriteButtons(int count)
    {
        std::string text = "$CGF = \"<40*20:FF0000>\", \"<40*20:00FF00>\", \"<40*20:0000FF>\"\r\n";
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            text += "#BFC = " + n + "\r\n#BPS = " + n + ", " + std::to_string(i % 600) + ", 7\r\n#BAB = " + n +
                    ", 40, 20\r\n#BNP = " + n + ", 0, 0, 1, 2\r\n";
        }
        m_Folder.Write("B.qbt", text);
        return m_Folder.Engine("B.qbt");
    }

    CTempFolder m_Folder;
};

// 20,000 buttons: the sanitized build loads them in 0.5 to 0.9 s of processor time (the Release
// build in 0.05 s). When each key line looked for its button through every record, or each button
// made looked for its number through every handle, one load took more than the limit.
TEST_F(ManyButtonsLoad, AQuitAtAnyMomentOfTheLoadEndsItAtOnce)
{
    constexpr int kButtons = 20000;
    constexpr int kCpuSeconds = 10;
    // A quit seen within it and answered within it ends the play within a second. The longest
    // stretch now, making the 20,000 draw handles in one call, takes a tenth to a fifth of it.
    constexpr double kLongestWait = 0.5;
    const std::string name = WriteButtons(kButtons);
    const std::optional<int> code = RunWithCpuLimit(kCpuSeconds, [&] {
        // The load's own time, and every button made; the moments of the quits below are shares
        // of the second load (the first one's heap is new to it).
        double normal = 0;
        for (int warm = 0; warm < 2; ++warm) {
            QLayer layer;
            CEndFromMoment never(-1);
            const double start = ThreadSeconds();
            layer.LoadFile(name);
            normal = ThreadSeconds() - start;
            const double gap = never.LongestGap();
            layer.SwapContents();
            const int made = layer.GetShownCellControl().CountButtons();
            std::fprintf(stderr, "load %.3f s, %d buttons, longest stretch without a question %.3f s\n", normal,
                         made, gap);
            if (made != kButtons)
                return 1;
            if (gap > kLongestWait)
                return 2;
        }
        // Quits spread over the load: each is answered by its end within the wait.
        for (const double share : {0.1, 0.4, 0.7, 0.9}) {
            const double moment = ThreadSeconds() + share * normal;
            CEndFromMoment ending(moment);
            QLayer layer;
            layer.LoadFile(name);
            const double after = ThreadSeconds() - moment;
            std::fprintf(stderr, "quit at %.0f %% of the load: ended %.3f s after it\n", share * 100, after);
            if (after > kLongestWait)
                return 3;
        }
        return 0;
    });
    ASSERT_TRUE(code.has_value()) << "not loaded within " << kCpuSeconds << " s of processor time";
    EXPECT_NE(*code, 1) << "a button is missing";
    EXPECT_NE(*code, 2) << "the load went on for longer than " << kLongestWait << " s without asking for the end";
    EXPECT_NE(*code, 3) << "a quit was answered later than " << kLongestWait << " s";
    EXPECT_EQ(*code, 0);
}

} // namespace
