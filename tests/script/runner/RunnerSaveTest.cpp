// The runner's state and call stack in a save and back.
#include <gtest/gtest.h>

#include "RunnerHarness.h"
#include "foundation/serialize/QSerialize.h"
#include "script/proxy/QProxyFiles.h"
#include "support/FakeSystemCore.h"

#include <optional>

namespace {

class RunnerSaveTest : public ::testing::Test {
protected:
    RunnerSaveTest() { h.m_Scope.DefineWorld("#n", 1); }
    CRunnerHarness h;
};

TEST_F(RunnerSaveTest, SaveInsideASubRoutineRestoresBothEntriesWithoutWaits)
{
    CRunnerHarness::WriteScript(":sub.qsn", {":S", "@CWT 500", "@CSS #n,#n+10", "@SBR 4"});
    h.Start({"@CDF #r", "@SBC \":sub.qsn\",\":S\",1", "@SBG #r", "@CSS #n,#n+#r", "@CED"});
    EXPECT_TRUE(h.m_Runner.Run());   // waits inside the sub-routine
    ASSERT_EQ(h.m_Runner.m_WaitTime, 500);

    // The save is read back from a file, as a slot would be.
    QSerialize store;
    h.m_Runner.Save(store);
    const std::string path = QLS_TEST_BINARY_DIR "/runner_save.dat";
    ASSERT_TRUE(store.Save(path, false));
    {
        QSerialize check;
        ASSERT_TRUE(check.Load(path, 0));
        std::uint32_t count = 0;
        check.Start("SFL", 0);
        check.Set(count, "");
        check.End();
        EXPECT_EQ(count, 2u);
        for (std::uint32_t id = 0; id < 2; ++id) {
            std::string name;
            check.Start("SCF", id);
            check.Set(name, "");
            check.End();
            EXPECT_EQ(name, id == 0 ? ":test.qsn" : ":sub.qsn");
        }
    }

    CRunnerHarness other;
    other.m_Scope.DefineWorld("#n", 1);
    other.m_Scope.PushLocal();   // the scopes come back with the variables, not the runner
    other.m_Scope.DefineLocal("#r", 1);
    QSerialize loaded;
    ASSERT_TRUE(loaded.Load(path, 0));
    other.m_Runner.Load(loaded);
    QScriptCallStack& stack = other.m_Runner.GetCallStack();
    ASSERT_EQ(stack.GetSize(), 2u);
    EXPECT_EQ(stack.GetEntry(1).GetFileName(), ":sub.qsn");
    EXPECT_EQ(stack.GetEntry(1).SubCallArg.size(), 1u);
    EXPECT_EQ(other.m_Runner.m_WaitTime, 0);

    // The sub-routine resumes after its wait, returns 4, the caller adds it.
    other.m_Scope.PopLocal();
    other.m_Scope.LocalScope.back().Define("#r", 1);
    EXPECT_FALSE(other.m_Runner.Run());
    EXPECT_EQ(other.Number("#n"), 14 * kFixedOne);
}

// A store in save mode holding the runner's own group ("QSN", no data file) and the call stack's
// entry count ("SFL"); the entries' groups are the test's to add.
void StartRunnerGroups(QSerialize& store, std::uint32_t count)
{
    store.SetSaveMode(true);
    store.Start("QSN", 0);
    std::string name;
    int callNum = -1, cnt = 0;
    store.Set(name, "");
    store.Set(callNum, "");
    store.Set(cnt, "");
    store.End();
    store.Start("SFL", 0);
    store.Set(count, "");
    store.End();
}

TEST_F(RunnerSaveTest, DamagedSavesMakeNoMoreEntriesThanGroups)
{
    const struct {
        const char* name;
        std::uint32_t count;   // "SFL" word
        int groups;            // "SCF" groups present
        std::size_t entries;
        bool damaged;          // as the slot's check finds it
    } cases[] = {{"count above groups", 1000000, 1, 1, true},
                 {"no entries", 0, 0, 0, true},
                 {"groups beyond count", 1, 3, 1, false},
                 {"a group for each of more entries than a call makes", QScriptRunner::kMaxCallDepth + 1,
                  QScriptRunner::kMaxCallDepth + 1, QScriptRunner::kMaxCallDepth, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunnerHarness::WriteScript(":a.qsn", {"@CWT 10"});
        QSerialize store;
        StartRunnerGroups(store, c.count);
        QScriptFile entry;
        entry.Load(":a.qsn", -1);
        for (int i = 0; i < c.groups; ++i)
            entry.Save(store, static_cast<std::uint32_t>(i));

        CRunnerHarness r;
        store.SetSaveMode(false);
        r.m_Runner.CheckSaved(store);
        EXPECT_EQ(store.IsDamaged(), c.damaged);
        store.Rewind();
        r.m_Runner.Load(store);
        EXPECT_EQ(r.m_Runner.GetCallStack().GetSize(), c.entries);
        EXPECT_EQ(r.m_Runner.Run(), c.entries > 0);
    }
}

// The play is ending from the first question on.
class CEndingCore : public CFakeSystemCore {
public:
    bool IsEndAsked() override { return true; }
};

TEST_F(RunnerSaveTest, AScriptCutShortByTheEndOfThePlayLeavesTheSlotUnjudged)
{
    // A slot resumes a script of 2000 lines at line 1500; its check reads the script, which the
    // end of the play cuts short long before that line.
    const auto writeLines = [](int count) {
        const std::int32_t index = g_ProxyFiles.AddFile(":long.qsn");
        for (int i = 0; i < count; ++i)
            g_ProxyFiles.AppendLine(index, "@CWT 10");
    };
    const struct {
        const char* name;
        bool ending;
        int linesAtCheck;
        bool damaged;
    } cases[] = {{"whole", false, 2000, false}, {"cut short", true, 2000, false}, {"shorter now", false, 1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeLines(2000);
        QSerialize store;
        StartRunnerGroups(store, 1);
        QScriptFile entry;
        ASSERT_TRUE(entry.Load(":long.qsn", -1));
        entry.m_ExecLine = 1500;
        entry.Save(store, 0);
        store.SetSaveMode(false);

        writeLines(c.linesAtCheck);
        CRunnerHarness r;
        std::optional<CEndingCore> core;  // over the harness's own
        if (c.ending)
            core.emplace();
        r.m_Runner.CheckSaved(store);
        EXPECT_EQ(store.IsDamaged(), c.damaged) << store.GetDamageReason();
    }
}

TEST_F(RunnerSaveTest, MissingRunnerGroupsLeaveAnEmptyStack)
{
    QSerialize empty;
    h.Start({"@CWT 10"});
    h.m_Runner.QdtFName = ":values.qdt";
    h.m_Runner.QdtCnt = 3;
    h.m_Runner.Load(empty);
    EXPECT_EQ(h.m_Runner.GetCallStack().GetSize(), 0u);
    EXPECT_EQ(h.m_Runner.QdtFName, "");
    EXPECT_EQ(h.m_Runner.QdtCnt, 0);
    EXPECT_FALSE(h.m_Runner.Run());
}

} // namespace
