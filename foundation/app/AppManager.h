#pragma once
// The per-thread registry: any code finds "its" application, screen object and main object by
// the calling thread. Every operation takes the one lock.
#include "foundation/runtime/CriticalLock.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CAppObject;
class CDirectDraw;
class CMainObject;

class CAppManager {
public:
    // Registers the application for the calling thread (an entry without a thread gets it;
    // an entry that has one logs "CAppManager::Addするのに空きが無い" and is kept).
    static void Add(CAppObject* app);
    // Removes every entry of the application.
    static void Remove(CAppObject* app);
    static void SetMyScreen(CDirectDraw* screen);
    static void ClearMyScreen(CDirectDraw* screen);
    static void SetMyMainObject(CMainObject* main);
    // Clears it in every entry, whatever the thread.
    static void ClearMyMainObject(CMainObject* main);
    static CAppObject* GetMyApp();
    static CDirectDraw* GetMyScreen();
    static CMainObject* GetMyMainObject();
    static int GetLiveCount();
    // Main application's exit: invalidates every application, waits until only the main one and
    // those kept until the shutdown (the debug window) live, then runs the shutdown handlers.
    static void WaitAllApps();
    // A handler that WaitAllApps runs, in the order added; the module that keeps an application
    // until the shutdown adds the one that ends it.
    static void AddShutdownHandler(std::function<void()> handler);
    // A handler run, in the order added, each time the main application's window has been made
    // (shown and placed, before the application's OnCreate); the module that opens windows
    // beside it before it exists (the debug window) adds the one that moves them there.
    static void AddMainWindowHandler(std::function<void()> handler);
    // Called by the main application's thread body once its window exists.
    static void RunMainWindowHandlers();

    // Called by the CAppObject constructor, KeepUntilShutdown and destructor.
    static void IncrementLiveCount();
    static void IncrementKeptCount();
    static void DecrementLiveCount(bool kept);

private:
    struct Entry {
        CAppObject* m_App = nullptr;
        CDirectDraw* m_Screen = nullptr;
        CMainObject* m_MainObject = nullptr;
        std::thread::id m_ThreadId; // default id: none
    };
    static Entry* FindMine();

    static CCriticalLock s_Lock;
    static std::vector<std::unique_ptr<Entry>> s_Entries;
    static int s_LiveCount;
    static int s_KeptCount;  // live applications kept until the shutdown
    static std::vector<std::function<void()>> s_ShutdownHandlers;
    static std::vector<std::function<void()>> s_MainWindowHandlers;
};
