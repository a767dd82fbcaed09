#include "tools/archivist/packer/FindFile.h"

#include <algorithm>

#include "foundation/paths/FilePaths.h"
#include "platform/fs/HostFolders.h"
#include "tools/archivist/packer/Wildcard.h"

void CFindFile::SetFolder(const std::string& folder)
{
    m_Folder = folder;
    const std::string withSeparator = m_Folder;
    std::string probe = m_Folder;
    AddTrailingSeparator(probe);
    if (probe == withSeparator)  // it ended in a separator: drop it
        m_Folder.pop_back();
}

void CFindFile::SetPattern(const std::string& pattern)
{
    Close();
    m_Pattern = pattern;
}

void CFindFile::Close()
{
    m_Started = false;
    m_Items.clear();
    m_Next = 0;
    m_Sub.reset();
}

bool CFindFile::List()
{
    m_Items.clear();
    std::vector<HostFolderEntry> entries;
    const bool named = ListHostFolder(m_Folder + "\\", entries, m_BadName);
    if (!named)
        return false;
    for (HostFolderEntry& entry : entries)
        m_Items.push_back(Item{std::move(entry.name), entry.folder});
    std::sort(m_Items.begin(), m_Items.end(),
              [](const Item& a, const Item& b) { return a.name < b.name; });
    return true;
}

int CFindFile::Next(std::string& path)
{
    if (!m_Started) {
        m_Started = true;
        m_BadName.clear();
        if (!List()) {
            m_Items.clear();
            return 2;
        }
    }
    for (;;) {
        if (m_Sub) {
            const int result = m_Sub->Next(path);
            if (result == 0)
                return 0;
            if (result == 2) {
                m_BadName = m_Sub->GetBadName();
                Close();
                m_Started = true;
                return 2;
            }
            m_Sub.reset();
        }
        if (m_Next >= m_Items.size()) {
            Close();
            m_Started = true;  // stays over until SetPattern or Close starts it again
            return 1;
        }
        const Item& item = m_Items[m_Next++];
        if (item.folder) {
            if (!m_Recursive)
                continue;
            m_Sub = std::make_unique<CFindFile>();
            m_Sub->SetFolder(m_Folder + "\\" + item.name);
            m_Sub->SetPattern(m_Pattern);
            continue;
        }
        if (MatchWildcard(item.name, m_Pattern)) {
            path = m_Folder + "\\" + item.name;
            return 0;
        }
    }
}
