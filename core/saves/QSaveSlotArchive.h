#pragma once
// The runtime's save archive: the snapshot of the whole game taken at the script's save points
// and after every load, the slot files it is written to, and the load that hands a slot to the
// subsystems in one fixed order: in-memory files "FPX", the game system "GAM", the layer manager
// "LYR" (with its effect and motion groups), the script runner "QSN", the variables "VAR", the
// music "BGM", the voice "VOI" and the sound effects "SND".
#include <cstdint>
#include <span>
#include <string>

#include "foundation/serialize/QSerialize.h"
#include "foundation/services/SaveSlots.h"

class QGameSystem;

class QSaveSlotArchive : public QSaveSlots {
public:
    explicit QSaveSlotArchive(QGameSystem& system) : m_System(system) {}

    void TakeSnapshot() override;
    bool IsSnapshotReady() const override { return m_SnapshotReady; }
    bool SaveSlot(int slot, std::span<const std::uint8_t> header) override;
    bool LoadSlot(int slot) override;
    std::string GetSlotPrefix() const override;

    // Slot 0's file opens for reading (the quick load asks first).
    bool SlotZeroExists() const;

private:
    void SaveAll(QSerialize& store);
    void LoadAll(QSerialize& store);
    // The whole slot file is readable and holds every group the load reads; false after one
    // engine-log line.
    bool ReadValidSlot(int slot, QSerialize& into) const;
    // Every group the load reads, read from a copy of the store into fresh objects with their
    // readers' checks: true when each was whole and every word of the store was read.
    bool LoadsCleanly(QSerialize probe) const;

    QGameSystem& m_System;
    QSerialize m_Store;
    bool m_SnapshotReady = false;
};
