/*
 * Maps each state a player's file can be in, for each of the four kinds, to a rule saying whether
 * the file is read, written, set aside or makes its folder be passed over, and when a warning is
 * given. FindUserFileState turns one host look at a name into a state. GetUserFileRule indexes the
 * table by that state, and the three text functions give the message for the same state.
 */
#include "core/paths/UserFileRules.h"

#include <cstddef>

#include "foundation/paths/ShownFilePath.h"

namespace {

// The table's dimensions are the counts of UserFileState and UserFileKind, which index kRules
// directly.
constexpr std::size_t kStates = 8;
constexpr std::size_t kKinds = 4;

//                                    read   written setAside passes atStart whenRead
constexpr UserFileRule kMadeAtExit   {false, true,   false,   false, false,  false};
constexpr UserFileRule kReadWritten  {true,  true,   false,   false, false,  false};
constexpr UserFileRule kReadKept     {true,  false,  false,   false, false,  true};
// Only warned about at start: Unreadable files, and NoRegularFile ones except settings.
constexpr UserFileRule kKeptSaid     {false, false,  false,   false, true,   false};
constexpr UserFileRule kSetAside     {true,  true,   true,    false, false,  false};
// Used for any state that passes the folder over; such a file is never read or written.
constexpr UserFileRule kPassed       {false, false,  false,   true,  false,  false};
// Slots: read is "can be loaded", written "can be saved into"; nothing is said at start.
constexpr UserFileRule kSlotSaved    {false, true,   false,   false, false,  false};
constexpr UserFileRule kSlotBoth     {true,  true,   false,   false, false,  false};
// A ReadOnly or OthersFile slot can still be loaded but never saved into.
constexpr UserFileRule kSlotLoaded   {true,  false,  false,   false, false,  false};
constexpr UserFileRule kSlotNeither  {false, false,  false,   false, false,  false};

// Rows in the order of UserFileState, columns in the order of UserFileKind.
constexpr UserFileRule kRules[kStates][kKinds] = {
    //            settings      variables     read lines    slot
    /* Missing */ {kMadeAtExit, kMadeAtExit,  kMadeAtExit,  kSlotSaved},
    /* Regular */ {kReadWritten, kReadWritten, kReadWritten, kSlotBoth},
    /* ReadOnly */ {kPassed,    kReadKept,    kReadKept,    kSlotLoaded},
    /* Unreadable */ {kKeptSaid, kKeptSaid,   kKeptSaid,    kSlotNeither},
    // Settings never fail to parse: every line is a line.
    /* Damaged */ {kReadWritten, kSetAside,   kSetAside,    kSlotSaved},
    /* NoRegularFile */ {kPassed, kKeptSaid,  kKeptSaid,    kSlotNeither},
    /* ForeignLink */ {kPassed, kPassed,      kPassed,      kSlotNeither},
    /* OthersFile */ {kPassed,  kPassed,      kPassed,      kSlotLoaded},
};

// Gives the word for what stands at a name that is not a regular file; Missing, File and any other
// value get the general wording.
const char* NodeKindWord(HostNodeKind kind)
{
    switch (kind) {
    case HostNodeKind::Folder: return "フォルダ";
    case HostNodeKind::Fifo: return "FIFO";
    case HostNodeKind::Socket: return "ソケット";
    case HostNodeKind::Device: return "デバイス";
    case HostNodeKind::Missing:
    case HostNodeKind::File: break;
    }
    return "通常のファイルではないもの";
}

} // namespace

// There is no range check, so both values must be valid enumerators. E.g. (Slot, Damaged) reads
// row 4, column 3, which is kSlotSaved.
const UserFileRule& GetUserFileRule(UserFileKind kind, UserFileState state)
{
    return kRules[static_cast<std::size_t>(state)][static_cast<std::size_t>(kind)];
}

// Damaged is never returned, since it has no host counterpart; a host state outside the switch
// counts as Missing.
UserFileState FindUserFileState(const std::string& engineName)
{
    switch (LookAtHostFile(engineName).state) {
    case HostFileState::Missing: return UserFileState::Missing;
    case HostFileState::Regular: return UserFileState::Regular;
    case HostFileState::ReadOnly: return UserFileState::ReadOnly;
    case HostFileState::Unreadable: return UserFileState::Unreadable;
    case HostFileState::NoRegularFile: return UserFileState::NoRegularFile;
    case HostFileState::ForeignLink: return UserFileState::ForeignLink;
    case HostFileState::OthersFile: return UserFileState::OthersFile;
    }
    return UserFileState::Missing;
}

// Only ReadOnly, Unreadable and NoRegularFile carry a warning; any other state gives an empty
// text.
std::string UserFileStateText(const std::string& engineName, UserFileState state)
{
    const std::string shown = "ユーザーファイル " + ShownFilePath(engineName);
    switch (state) {
    case UserFileState::ReadOnly: return shown + " は読み取り専用なので、読み込むだけで書き込みません.";
    case UserFileState::Unreadable: return shown + " を読めません. 終了時にも書き込みません.";
    case UserFileState::NoRegularFile:
        return shown + " は " + NodeKindWord(GetHostNodeKind(engineName)) + " なので、読み込まず、終了時にも書き込みません.";
    default: return {};
    }
}

// Missing, Regular, Unreadable and Damaged give an empty reason.
std::string PassedOverReason(const std::string& engineName, UserFileState state)
{
    const std::string shown = ShownFilePath(engineName);
    switch (state) {
    case UserFileState::ReadOnly: return shown + " に書き込めません";
    case UserFileState::NoRegularFile: return shown + " は " + NodeKindWord(GetHostNodeKind(engineName)) + " です";
    case UserFileState::ForeignLink: return shown + " はほかのユーザーのリンクなので、たどりません";
    case UserFileState::OthersFile: return shown + " はほかのユーザーのファイルなので置き換えられません";
    default: return {};
    }
}

// Missing, Regular and Damaged give an empty text, so the caller shows the system's errno text
// instead.
std::string SlotRefusalText(UserFileState state)
{
    switch (state) {
    case UserFileState::ReadOnly: return "このファイルは読み取り専用です。";
    case UserFileState::Unreadable: return "このファイルを読めません。";
    case UserFileState::NoRegularFile: return "このファイルは通常のファイルではありません。";
    case UserFileState::ForeignLink: return "このファイルはほかのユーザーのリンクです。";
    case UserFileState::OthersFile: return "このファイルはほかのユーザーのファイルです。";
    default: return {};
    }
}
