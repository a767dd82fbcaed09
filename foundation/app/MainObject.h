#pragma once

// The base of a thread's main object (the game's frame loop): registered for the constructing
// thread while it lives.
class CMainObject {
public:
    CMainObject();
    virtual ~CMainObject();
    CMainObject(const CMainObject&) = delete;
    CMainObject& operator=(const CMainObject&) = delete;

    virtual void MainLoop() = 0;
};
