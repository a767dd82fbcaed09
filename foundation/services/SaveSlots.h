#pragma once
// The game core's save slots, as the script's save point uses them.

class QSaveSlots {
public:
    virtual ~QSaveSlots() = default;
    // Writes the state of every subsystem into the in-memory snapshot that later saves write.
    virtual void TakeSnapshot() = 0;
    // Restores slot n in the fixed order (layers, then the script runner, then the variables);
    // false when the slot cannot be read.
    virtual bool LoadSlot(int slot) = 0;
};

// The installed save slots; null when none are installed.
QSaveSlots* GetSaveSlots();
// Installs the save slots (not owned); returns the previous ones.
QSaveSlots* SetSaveSlots(QSaveSlots* slots);
