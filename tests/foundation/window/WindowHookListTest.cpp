/*
 * Tests CWindowHookList, which offers each message to its hooks in the order they were added and
 * returns the first non-zero answer. If every hook answers zero, it calls the default procedure
 * when one is given and returns 0 otherwise. A hook may be added twice, and Remove drops every
 * copy. Hooks may change the list during a walk: added hooks are reached in that same walk, and
 * removed ones are skipped.
 */
#include "foundation/window/WindowHookList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records its name in a shared trace and answers with a fixed result (or runs an action).
class CRecordingListHook : public IWindowHook {
public:
    // The trace is held by reference and must outlive the hook.
    CRecordingListHook(std::string name, std::vector<std::string>& trace, std::int32_t result = 0)
        : m_Name(std::move(name)), m_Trace(trace), m_Result(result)
    {
    }
    std::int32_t OnMessage(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) override
    {
        m_Trace.push_back(m_Name);
        if (m_Action)
            m_Action();
        return m_Result;
    }
    // Optional action run after the name is recorded, used to change the list in the middle of a
    // dispatch.
    std::function<void()> m_Action;

private:
    std::string m_Name;
    std::vector<std::string>& m_Trace;
    std::int32_t m_Result;
};

using HookTrace = std::vector<std::string>;

TEST(WindowHookListTest, CallsInOrderAndStopsAtTheFirstNonZeroResult)
{
    HookTrace trace;
    CRecordingListHook a("a", trace), b("b", trace, 7), c("c", trace);
    CWindowHookList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    // b answers 7, so c is never asked.
    EXPECT_EQ(list.Dispatch(nullptr, kMessageClose, 0, 0, {}), 7);
    EXPECT_EQ(trace, (HookTrace{"a", "b"}));
}

TEST(WindowHookListTest, UnhandledMessagesGoToTheDefaultProcedure)
{
    HookTrace trace;
    CRecordingListHook a("a", trace);
    CWindowHookList list;
    list.Add(&a);
    int defaultCalls = 0;
    auto proc = [&](WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t) {
        ++defaultCalls;
        return static_cast<std::int32_t>(message);
    };
    // The default procedure answers with the message number, so the result shows it ran. With no
    // procedure, Dispatch returns 0 and the call count stays at 1.
    EXPECT_EQ(list.Dispatch(nullptr, kMessageSize, 0, 0, proc), static_cast<std::int32_t>(kMessageSize));
    EXPECT_EQ(list.Dispatch(nullptr, kMessageSize, 0, 0, {}), 0);
    EXPECT_EQ(defaultCalls, 1);
}

TEST(WindowHookListTest, DuplicatesAreCalledTwiceAndRemovedTogether)
{
    HookTrace trace;
    CRecordingListHook a("a", trace), b("b", trace);
    CWindowHookList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    list.Dispatch(nullptr, kMessageNull, 0, 0, {});
    EXPECT_EQ(trace, (HookTrace{"a", "b", "a"}));
    trace.clear();
    list.Remove(&a);
    list.Dispatch(nullptr, kMessageNull, 0, 0, {});
    EXPECT_EQ(trace, (HookTrace{"b"}));
}

TEST(WindowHookListTest, HooksAddedOrRemovedDuringDispatch)
{
    HookTrace trace;
    CRecordingListHook first("first", trace), later("later", trace), added("added", trace);
    CWindowHookList list;
    list.Add(&first);
    list.Add(&later);
    // The first hook adds a hook (called in the same walk) and removes a later one (not called).
    first.m_Action = [&] {
        list.Add(&added);
        list.Remove(&later);
        first.m_Action = nullptr;
    };
    list.Dispatch(nullptr, kMessageNull, 0, 0, {});
    EXPECT_EQ(trace, (HookTrace{"first", "added"}));

    trace.clear();
    // A hook removing itself from inside its call is safe too.
    added.m_Action = [&] { list.Remove(&added); };
    // added runs and removes itself, and later stays gone, so the second walk calls only first.
    list.Dispatch(nullptr, kMessageNull, 0, 0, {});
    list.Dispatch(nullptr, kMessageNull, 0, 0, {});
    EXPECT_EQ(trace, (HookTrace{"first", "added", "first"}));
}

} // namespace
