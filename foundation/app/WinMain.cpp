/*
 * Stores the program's start values in file-scope globals. It also routes window hooks and the
 * main window handle to the calling thread's registered application.
 */
#include "foundation/app/WinMain.h"

#include "foundation/app/AppManager.h"
#include "foundation/app/AppObject.h"
#include "foundation/paths/FilePaths.h"

#include <string>

namespace {
void* g_Instance = nullptr;
void* g_PreviousInstance = nullptr;
std::string g_CommandLine;
int g_ShowCommand = 0;
} // namespace

void SetWinMainParameters(void* instance, void* previousInstance, const char* commandLine, int showCommand)
{
    g_Instance = instance;
    g_PreviousInstance = previousInstance;
    // A null command line is stored as an empty string.
    g_CommandLine = commandLine ? commandLine : "";
    g_ShowCommand = showCommand;
    InitCurrentDirectoryPath();
}

void* GetInstanceHandle() { return g_Instance; }

void AddWindowHook(IWindowHook* hook)
{
    // Needs the thread's CAppManager entry first. AppObject's thread body calls CAppManager::Add
    // just before this.
    if (CAppObject* app = CAppManager::GetMyApp())
        app->GetWindow().GetHookList().Add(hook);
}

void RemoveWindowHook(IWindowHook* hook)
{
    if (CAppObject* app = CAppManager::GetMyApp())
        app->GetWindow().GetHookList().Remove(hook);
}

WindowHandle GetMainWindowHandle()
{
    CAppObject* app = CAppManager::GetMyApp();
    return app ? app->GetWindow().GetHandle() : nullptr;
}
