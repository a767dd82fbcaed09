#include "foundation/app/AppObject.h"
#include "foundation/app/IdleHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

class CTracingIdle : public CIdleHandler {
public:
    CTracingIdle(std::string name, Trace& trace) : m_Name(std::move(name)), m_Trace(trace) {}
    void OnIdle() override
    {
        m_Trace.push_back(m_Name);
        if (m_Action)
            m_Action();
    }
    std::function<void()> m_Action;

private:
    std::string m_Name;
    Trace& m_Trace;
};

TEST(IdleHandlerTest, StartStopAndChangesDuringAPass)
{
    Trace trace;
    CTracingIdle a("a", trace), b("b", trace), c("c", trace);
    EXPECT_FALSE(a.IsActive());
    a.Start();
    b.Start();
    // a stops b (b is dropped, not called, in this pass) and starts c (called in this pass).
    a.m_Action = [&] {
        b.Stop();
        c.Start();
        a.m_Action = nullptr;
    };
    RunIdleHandlers();
    EXPECT_EQ(trace, (Trace{"a", "c"}));

    // Stopped and started again before the next pass: stays registered once.
    trace.clear();
    c.Stop();
    c.Start();
    c.Start();
    RunIdleHandlers();
    EXPECT_EQ(trace, (Trace{"a", "c"}));

    // A handler that stops itself during its call runs once more never.
    trace.clear();
    a.m_Action = [&] { a.Stop(); };
    RunIdleHandlers();
    RunIdleHandlers();
    EXPECT_EQ(trace, (Trace{"a", "c", "c"}));
    c.Stop();
    RunIdleHandlers();
}

TEST(IdleHandlerTest, DestroyedHandlerLeavesTheRegistry)
{
    Trace trace;
    CTracingIdle kept("kept", trace);
    kept.Start();
    {
        CTracingIdle gone("gone", trace);
        gone.Start();
    }
    RunIdleHandlers();
    EXPECT_EQ(trace, (Trace{"kept"}));
    kept.Stop();
    RunIdleHandlers();
}

class CPumpingApp : public CAppObject {
public:
    ~CPumpingApp() override { StopApp(); }
    void MainThread() override
    {
        PumpMessage();
        PumpMessage();
        Close();
    }
};

TEST(IdleHandlerTest, MainApplicationsPumpRunsThemEachTurn)
{
    int calls = 0;
    Trace trace;
    CTracingIdle counter("n", trace);
    counter.m_Action = [&] { ++calls; };
    counter.Start();
    CPumpingApp app;
    app.Run();
    EXPECT_EQ(calls, 2);
    counter.Stop();
    RunIdleHandlers();
}

} // namespace
