#pragma once
// Ctrl-C (SIGINT) and SIGTERM for the tools, and SIGHUP (a closed terminal) as SIGTERM unless
// it is ignored: a request to end the tool wherever it waits. The shell's pieces install the
// handlers themselves (a tool window, a message box, the picker, a watch), after which a signal
// only sets a flag that stays: from then on every tool window's loop ends as on its close box
// (the picker is cancelled), an open message box closes with its Cancel (else No, else OK)
// answer within a turn of its loop, and a later box waits for nobody (its text goes to stderr).
// A job polls it to stop in an orderly way, its temporary files removed, instead of the process
// dying mid-write.
void InstallToolQuitSignals();
// True once a signal came (since the handlers were installed).
bool WasToolQuitSignalled();
// Tests: forgets the signals so far.
void ResetToolQuitSignalsForTest();

// A job's view of the signals: while it lives, each new signal is seen once (Ctrl-C pressed
// twice cancels twice); the flag above stays set all the same.
class CToolInterruptWatch {
public:
    CToolInterruptWatch();
    ~CToolInterruptWatch() = default;
    CToolInterruptWatch(const CToolInterruptWatch&) = delete;
    CToolInterruptWatch& operator=(const CToolInterruptWatch&) = delete;

    // True when a signal came since the watch began or was last cleared.
    bool WasInterrupted() const;
    // Forgets the signals so far.
    void Clear();

private:
    unsigned m_Seen = 0;
};
