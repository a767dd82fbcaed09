#pragma once
// Test double of the save slots: counts snapshots, records loads, installs itself for its lifetime.
#include "foundation/services/SaveSlots.h"

#include <vector>

class CFakeSaveSlots : public QSaveSlots {
public:
    CFakeSaveSlots() : m_Previous(SetSaveSlots(this)) {}
    ~CFakeSaveSlots() override { SetSaveSlots(m_Previous); }
    CFakeSaveSlots(const CFakeSaveSlots&) = delete;
    CFakeSaveSlots& operator=(const CFakeSaveSlots&) = delete;

    void TakeSnapshot() override { ++m_Snapshots; }
    bool LoadSlot(int slot) override
    {
        m_Loaded.push_back(slot);
        return m_LoadResult;
    }

    int m_Snapshots = 0;
    std::vector<int> m_Loaded;
    bool m_LoadResult = true;

private:
    QSaveSlots* m_Previous;
};
