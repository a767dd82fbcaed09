#pragma once

// An object whose OnIdle runs once per pump turn of the main application while it is started.
// Started, stopped and run on the primary thread.
class CIdleHandler {
public:
    CIdleHandler() = default;
    // Stops and leaves the registry.
    virtual ~CIdleHandler();
    CIdleHandler(const CIdleHandler&) = delete;
    CIdleHandler& operator=(const CIdleHandler&) = delete;

    virtual void OnIdle() {}

    // Joins the registry's end unless already in it, and becomes active; 0.
    int Start();
    // Inactive; dropped from the registry by the next pass; 0.
    int Stop();
    bool IsActive() const { return !m_Stopped; }

private:
    bool m_Stopped = true;
};

// One pass over the registry: active handlers run, stopped ones are dropped; a handler started
// during the pass runs in it. Called by the main application's pump only.
void RunIdleHandlers();
