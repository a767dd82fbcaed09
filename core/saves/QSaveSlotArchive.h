#pragma once
// The runtime's save archive: the snapshot of the whole game taken at the script's save points
// and after every load, the slot files it is written to, and the load that hands a slot to the
// game's parts in the one order of the save list (SaveList.h).
#include <cstdint>
#include <span>
#include <string>

#include "core/saves/SaveList.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/SaveSlots.h"

class QEnvPath;
class QProjectSettings;

class QSaveSlotArchive : public QSaveSlots {
public:
    // parts: what the slots hold; paths: the per-user prefix of the slot files; settings: the
    // serializer's trace ("Debug.SerializeLog"). All are read at each snapshot, save and load.
    QSaveSlotArchive(const QSaveParts& parts, const QEnvPath& paths, const QProjectSettings& settings)
        : m_Parts(parts), m_Paths(paths), m_Settings(settings)
    {
    }

    void TakeSnapshot() override;
    bool IsSnapshotReady() const override { return m_SnapshotReady; }
    bool SaveSlot(int slot, std::span<const std::uint8_t> header) override;
    bool LoadSlot(int slot) override;
    std::string GetSlotPrefix() const override;
    std::string GetFailureReason() const override { return m_FailureReason; }

    // Something is under slot 0's name, a file or not (the quick load asks first, and a load
    // that fails says why).
    bool SlotZeroExists() const;

private:
    // The whole slot file is readable and holds every group the load reads; false after one
    // engine-log line (and the system's reason when the file did not open).
    bool ReadValidSlot(int slot, QSerialize& into);
    // Every part's groups, read from the store into fresh records with their readers' checks:
    // true when each was whole and every word of the store was read (else the first reader's
    // reason is kept). The store is rewound after, for the load itself (a copy would double
    // what a large slot takes).
    bool LoadsCleanly(QSerialize& probe);

    QSaveParts m_Parts;
    const QEnvPath& m_Paths;
    const QProjectSettings& m_Settings;
    QSerialize m_Store;
    bool m_SnapshotReady = false;
    std::string m_FailureReason;   // of the last failed save or load
};
