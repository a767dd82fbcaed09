// Every case of this program starts with no quit waiting on the test thread, whatever ran before
// it in the same process (ctest runs each case alone; the program run whole or shuffled does not):
// a play run in the test's own process, or a case that failed before its play heard its quit
// signal, leaves them behind.
#include "core/program/InProcessGame.h"
#include "platform/runtime/ThreadEndCheck.h"

#include <gtest/gtest.h>

namespace {

class CNoQuitBetweenTests : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { TakeTheQuitsAPlayLeft(); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // A game system removes its own as it goes: one left would cut every later read short.
        if (SetThreadEndCheck({}))
            ADD_FAILURE() << "the test left the thread's end check installed";
    }
};

[[maybe_unused]] const bool kNoQuitBetweenTests = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CNoQuitBetweenTests);
    return true;
}();

} // namespace
