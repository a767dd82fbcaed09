/*
 * Builds the drive list once from the letters given, keeps the selection inside it and writes the
 * chosen value to CDDrive on OK.
 */
#include "core/options/QCdDriveDialog.h"

QCdDriveDialog::QCdDriveDialog(QUserSettings& settings, const std::vector<char>& drives) : m_Settings(settings)
{
    m_Entries.emplace_back("デフォルト");
    m_Values.emplace_back();
    for (char letter : drives) {
        // Only lower-case letters are kept: 'd' becomes the entry "D ドライブ" with value "d".
        if (letter < 'a' || letter > 'z')
            continue;
        m_Entries.push_back(std::string(1, static_cast<char>(letter - 'a' + 'A')) + " ドライブ");
        m_Values.emplace_back(1, letter);
    }
    for (std::size_t i = 0; i < m_Values.size(); ++i) {
        // An empty CDDrive matches entry 0's empty value; one naming no listed drive leaves entry
        // 0 selected.
        if (m_Values[i] == settings.CDDrive) {
            m_Selection = static_cast<int>(i);
            break;
        }
    }
}

void QCdDriveDialog::Select(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_Entries.size())
        m_Selection = index;
}

void QCdDriveDialog::Ok()
{
    m_Settings.CDDrive = m_Values[static_cast<std::size_t>(m_Selection)];
}
