#pragma once
// The game core's save slots, as the script's save point, the save/load page and the menu use
// them. A slot holds the snapshot taken at the last save point (or load), never the live state.
// Slot 0 is the quick slot and holds the snapshot alone; slots 1 to 99 begin with the page's
// header, whose first 32-bit word is the byte offset of the snapshot behind it.
#include <cstdint>
#include <span>
#include <string>

class QSaveSlots {
public:
    static constexpr int kLastSlot = 99;
    // Slots 1 to kLastSlot start with the save page's header of this many bytes (512 words).
    static constexpr std::size_t kHeaderBytes = 2048;

    virtual ~QSaveSlots() = default;
    // Writes the state of every subsystem into the in-memory snapshot that later saves write.
    virtual void TakeSnapshot() = 0;
    // Whether a snapshot was taken (saving writes nothing before one).
    virtual bool IsSnapshotReady() const = 0;
    // Writes the snapshot into slot 0..99, the header bytes first (slots 1 to 99 need a
    // header whose word 0 is its length; slot 0 takes none). Header and snapshot go to a
    // temporary file renamed over the slot, so a failure leaves the old slot file. False, with
    // one engine-log line, when nothing was written.
    virtual bool SaveSlot(int slot, std::span<const std::uint8_t> header) = 0;
    // Restores slot 0..99 in the fixed order and takes the loaded state as the snapshot. A slot
    // that cannot be read or is damaged is refused as a whole: false, and nothing changes.
    virtual bool LoadSlot(int slot) = 0;
    // The per-user prefix in front of the slot file names (engine path).
    virtual std::string GetSlotPrefix() const = 0;
    // Why the last SaveSlot or LoadSlot that failed did, as lines for the player's box (code
    // page 932): the system's reason a file could not be written or read, the script a slot
    // names that is gone, the folders tried when there is no place for slot files. Empty when
    // there is no more to say than the box does.
    virtual std::string GetFailureReason() const { return {}; }
};

// The installed save slots; null when none are installed.
QSaveSlots* GetSaveSlots();
// Installs the save slots (not owned); returns the previous ones.
QSaveSlots* SetSaveSlots(QSaveSlots* slots);

// The file of a slot: the prefix, "S" and the slot's tens and ones digits (each modulo 10), or
// "SQK" for a negative slot.
std::string SaveSlotFileName(const std::string& prefix, int slot);
// The same with the installed slots' prefix; empty when none are installed.
std::string SaveSlotFileName(int slot);
