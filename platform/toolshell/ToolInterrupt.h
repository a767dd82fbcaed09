#pragma once
// Ctrl-C for a tool that has no window (no display): while a watch lives, SIGINT and SIGTERM
// only set a flag that the job looks at, so the job can stop in an orderly way (its temporary
// files removed) instead of the process dying. A tool window needs none: there the signal is
// the window's close request.
class CToolInterruptWatch {
public:
    CToolInterruptWatch();
    ~CToolInterruptWatch();
    CToolInterruptWatch(const CToolInterruptWatch&) = delete;
    CToolInterruptWatch& operator=(const CToolInterruptWatch&) = delete;

    // True once a signal came since the watch began.
    bool WasInterrupted() const;
    // Forgets the signals so far.
    void Clear();
};
