#pragma once
// The CD-drive dialog's model: entry 0 "デフォルト" (value empty), then "X ドライブ" for each CD
// drive X (value the lower-case letter). The entry whose value is CDDrive is selected, else
// entry 0; only OK stores the selected value.
#include "foundation/services/UserSettings.h"
#include "platform/dialog/OptionDialogViews.h"

#include <string>
#include <vector>

class QCdDriveDialog : public IChoiceView {
public:
    // drives: the drives' lower-case letters (ListCdDrives()); others are left out.
    QCdDriveDialog(QUserSettings& settings, const std::vector<char>& drives);

    const std::vector<std::string>& GetEntries() const override { return m_Entries; }
    int GetSelection() const override { return m_Selection; }
    void Select(int index) override;
    const std::vector<std::string>& GetValues() const { return m_Values; }
    // CDDrive = the selected entry's value.
    void Ok();

private:
    QUserSettings& m_Settings;
    std::vector<std::string> m_Entries;
    std::vector<std::string> m_Values;
    int m_Selection = 0;
};
