#pragma once
// The runtime as a child process: a play folder that links "Name" to a game folder and
// "Name.x86_64" to the program, and the program started there with its own environment.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

// Makes the two links in folder and returns the program's path.
std::string MakePlayFolder(const CTempFolder& folder, const std::string& game, const std::string& name);

struct CPlayerRun {
    // Variables to set (a value) or to remove (nullopt), over the test's own environment.
    std::map<std::string, std::optional<std::string>> environment;
    // The file stdout and stderr go to; empty: the test's own.
    std::string output;
    // Ignored signals, a file-size limit, output to a pipe.
    ChildStart start;
};

// Starts program in workingFolder; the child's pid, -1 on failure.
pid_t StartPlayer(const std::string& program, const std::string& workingFolder, const CPlayerRun& run = {});
// The exit code, or -1 when it did not end (normally) within the time (then it is killed).
int WaitExit(pid_t pid, int seconds);

// Starts, from folder, the game folder "game" of folder as "title" under SDL's dummy video and
// audio drivers, its output to folder's "output.txt". The player's pid, -1 on failure.
pid_t StartHeadless(const CTempFolder& folder, const std::string& title);

// What a play ended by a signal left.
struct CSignalledEnd {
    int status = -1;     // the exit code; -1 when it had not ended (normally) within the bound
    double seconds = 0;  // from the signal to the end (or to the bound, where it was killed)
    long peakKiB = 0;    // the play's peak resident memory
};
// Sends the signal and waits at most boundSeconds for the end, killing the play there.
CSignalledEnd EndBySignal(pid_t pid, int signal, int boundSeconds);

// Plays, from folder, a game "title" in its folder "game" that waits waitMs and ends (more:
// further lines of its Game.qls), on the X display (":N") with leak reports on and no sound;
// its output goes to folder's "output.txt". The player's pid, -1 on failure.
pid_t StartWaitingGame(const CTempFolder& folder, const std::string& title, const std::string& display,
                       const std::string& more = {}, int waitMs = 600000);

// What a headless run left: the exit code (-1 when it did not end within 60 s) and its stdout
// and stderr together.
struct CHeadlessRun {
    int status = -1;
    std::string output;
};

// Runs program in folder under SDL's dummy video and audio drivers until it ends; its output
// goes through folder's "output.txt".
CHeadlessRun RunHeadless(const CTempFolder& folder, const std::string& program, const ChildStart& start = {});
