/*
 * Exercises CAppManager's per-thread registry directly: entries added for the calling thread, the
 * screen pointer stored on an entry, and a live count that follows object construction rather than
 * Add.
 */
#include "foundation/app/AppManager.h"
#include "foundation/app/AppObject.h"
#include "foundation/log/ErrorLog.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class CIdleApp : public CAppObject {};

TEST(AppManagerTest, AddTwiceKeepsTheFirstThreadAndRemoveTakesEveryEntry)
{
    CIdleApp app;
    // Empties the last logged message so the check below sees only what this test logs.
    g_ErrorLog.Write("");
    CAppManager::Add(&app);
    EXPECT_EQ(CAppManager::GetMyApp(), &app);
    std::thread other([&] {
        // The entry for app is already bound to the first thread, so this Add only logs an error
        // and leaves this thread unregistered.
        CAppManager::Add(&app); // the entry already has a thread
        EXPECT_EQ(CAppManager::GetMyApp(), nullptr);
    });
    other.join();
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CAppManager::Addするのに空きが無い");
    EXPECT_EQ(CAppManager::GetMyApp(), &app);
    CAppManager::Remove(&app);
    EXPECT_EQ(CAppManager::GetMyApp(), nullptr);
}

TEST(AppManagerTest, ScreenNeedsAnEntryAndIsClearedOnlyForItsOwner)
{
    CIdleApp app;
    auto* screen = reinterpret_cast<CDirectDraw*>(&app); // an opaque token; never dereferenced
    g_ErrorLog.Write("");
    // Without an entry for this thread the screen is not stored and the same error as Add's is
    // logged.
    CAppManager::SetMyScreen(screen);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CAppManager::Addするのに空きが無い");
    EXPECT_EQ(CAppManager::GetMyScreen(), nullptr);

    CAppManager::Add(&app);
    CAppManager::SetMyScreen(screen);
    EXPECT_EQ(CAppManager::GetMyScreen(), screen);
    CAppManager::ClearMyScreen(nullptr); // another screen: kept
    EXPECT_EQ(CAppManager::GetMyScreen(), screen);
    CAppManager::ClearMyScreen(screen);
    EXPECT_EQ(CAppManager::GetMyScreen(), nullptr);
    CAppManager::Remove(&app);
}

// Construction alone changes the count; neither object is added to the registry.
TEST(AppManagerTest, LiveCountFollowsConstruction)
{
    const int before = CAppManager::GetLiveCount();
    {
        CIdleApp a, b;
        EXPECT_EQ(CAppManager::GetLiveCount(), before + 2);
    }
    EXPECT_EQ(CAppManager::GetLiveCount(), before);
}

} // namespace
