/*
 * Walks a folder tree one file per Next call, listing each folder once, sorted, and handing each
 * subfolder to a nested CFindFile in m_Sub, so the walk is depth first. Every walker keeps two
 * parallel paths: the code page 932 one returned to the caller and the exact one naming the file
 * on the host. An error in any nested walker is copied up and ends the whole walk.
 */
#include "tools/archivist/packer/FindFile.h"

#include <algorithm>

#include "foundation/paths/FilePaths.h"
#include "platform/fs/HostFolders.h"
#include "tools/archivist/packer/Wildcard.h"

void CFindFile::SetFolder(const std::string& folder)
{
    m_Folder = folder;
    // The two match only when adding a separator changed nothing, that is when the folder already
    // ended in one: "a\b\" becomes "a\b".
    const std::string withSeparator = m_Folder;
    std::string probe = m_Folder;
    AddTrailingSeparator(probe);
    if (probe == withSeparator)  // it ended in a separator: drop it
        m_Folder.pop_back();
    m_ExactFolder = m_Folder;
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

int CFindFile::List()
{
    m_Items.clear();
    std::vector<HostFolderEntry> entries;
    // Gives 4 when the listing failed with an errno, and 2 otherwise.
    if (!ListHostFolder(m_ExactFolder + "\\", entries, m_BadName, m_ListError))
        return m_ListError != 0 ? 4 : 2;
    // Sorting by the code page 932 name puts twins next to each other, so one pass over neighbours
    // finds every duplicate; the host path breaks ties so the order is fixed.
    std::sort(entries.begin(), entries.end(), [](const HostFolderEntry& a, const HostFolderEntry& b) {
        return a.name != b.name ? a.name < b.name : a.hostPath < b.hostPath;
    });
    // Two names of one spelling would be one name in an archive: only one file's bytes could
    // be found under it.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].name == entries[i - 1].name) {
            m_BadName = entries[i - 1].hostPath;
            m_TwinName = entries[i].hostPath;
            return 3;
        }
    }
    for (HostFolderEntry& entry : entries)
        m_Items.push_back(Item{std::move(entry.name), std::move(entry.exactName), entry.folder});
    return 0;
}

int CFindFile::Next(std::string& path)
{
    if (!m_Started) {
        m_Started = true;
        m_BadName.clear();
        m_TwinName.clear();
        m_ListError = 0;
        // Listing waits for the first Next, which SetPattern and Close bring back by clearing
        // m_Started.
        if (const int listed = List(); listed != 0) {
            m_Items.clear();
            return listed;
        }
    }
    for (;;) {
        if (m_Sub) {
            const int result = m_Sub->Next(path);
            if (result == 0) {
                m_ExactPath = m_Sub->GetExactPath();
                return 0;
            }
            // The nested error is copied before Close drops the subwalker that holds it.
            if (result == 2 || result == 3 || result == 4) {
                m_BadName = m_Sub->GetBadName();
                m_TwinName = m_Sub->GetTwinName();
                m_ListError = m_Sub->GetListError();
                Close();
                m_Started = true;
                return result;
            }
            m_Sub.reset();
        }
        if (m_Next >= m_Items.size()) {
            Close();
            m_Started = true;  // stays over until SetPattern or Close starts it again
            return 1;
        }
        const Item& item = m_Items[m_Next++];
        // Folders are never matched against the pattern; with recursion off they are skipped.
        if (item.folder) {
            if (!m_Recursive)
                continue;
            m_Sub = std::make_unique<CFindFile>();
            m_Sub->SetFolder(m_Folder + "\\" + item.name);
            m_Sub->m_ExactFolder = m_ExactFolder + "\\" + item.exactName;
            m_Sub->SetPattern(m_Pattern);
            continue;
        }
        if (MatchWildcard(item.name, m_Pattern)) {
            path = m_Folder + "\\" + item.name;
            m_ExactPath = m_ExactFolder + "\\" + item.exactName;
            return 0;
        }
    }
}
