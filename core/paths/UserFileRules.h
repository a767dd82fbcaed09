#pragma once
// What the runtime does with each file it keeps for the player, in each state it finds the file
// in: one table for the settings (B.INI), the game variables (B.SGV), the read lines (B.IPL) and
// the save slots. The state is found once (FindUserFileState, before anything is read or
// written); a file that reads but does not parse becomes Damaged when it is read.
//
// | state                        | settings         | variables, read lines          | slot (save / load)      |
// |------------------------------|------------------|--------------------------------|-------------------------|
// | Missing (or a link to a file | made, written    | written at exit                | saved / no load         |
// |   not made yet)              |                  |                                |                         |
// | Regular                      | read, written    | read, written at exit          | saved / loaded          |
// | ReadOnly                     | folder passed    | read, kept; said when read     | refused / loaded        |
// | Unreadable (no permission,   | kept; said       | kept; said at start            | refused / refused       |
// |   a link loop)               |                  |                                |                         |
// | Damaged (reads, not parsed)  | -                | set aside once the game has    | saved / refused         |
// |                              |                  | started, a new one at exit     |                         |
// | NoRegularFile                | folder passed    | kept, not read; said at start  | refused / refused       |
// | ForeignLink                  | folder passed    | folder passed                  | refused / refused       |
// | OthersFile                   | folder passed    | folder passed                  | refused / loaded        |
//
// "Kept": never read, replaced, moved or removed. A link stays a link: what is written goes to its
// target, and a damaged one's bytes are copied aside. Settings that are unreadable pass the folder
// over when they cannot be opened for writing either (made at start), as the folder's choice asks.
#include <string>

#include "platform/fs/HostFileState.h"

enum class UserFileKind { Settings, Variables, ReadLines, Slot };

enum class UserFileState { Missing, Regular, ReadOnly, Unreadable, Damaged, NoRegularFile, ForeignLink, OthersFile };

struct UserFileRule {
    bool read;           // its content is read (a slot: it can be loaded)
    bool written;        // written at exit, replaced whole (a slot: it can be saved into)
    bool setAside;       // moved aside as B.SGV.damaged... once the game has started
    bool passesFolder;   // the folder is not used for the player's files: the next one is tried
    bool saidAtStart;    // a warning at start, whether the game reads the file or not
    bool saidWhenRead;   // a warning when the file is read
};

const UserFileRule& GetUserFileRule(UserFileKind kind, UserFileState state);

// The state of the file under the name, from one look at it (LookAtHostFile).
UserFileState FindUserFileState(const std::string& engineName);

// The warning said of a file in its state (saidAtStart or saidWhenRead); empty when none.
std::string UserFileStateText(const std::string& engineName, UserFileState state);
// Why a folder is passed over for the file in its state (passesFolder), as the folder's line
// gives it after "は使いません: ".
std::string PassedOverReason(const std::string& engineName, UserFileState state);
// Why a slot in its state can be neither saved into nor loaded, for the player's box; empty when
// the state gives no reason of its own (the system's is given then).
std::string SlotRefusalText(UserFileState state);
