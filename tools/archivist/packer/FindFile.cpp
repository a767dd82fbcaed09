#include "tools/archivist/packer/FindFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/fs/HostPath.h"
#include "tools/archivist/packer/PathParts.h"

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
    std::string host;
    if (!EngineToHostPath(m_Folder + "\\", host))
        return true;  // nothing to list
    std::error_code error;
    std::filesystem::directory_iterator it(host, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string utf8 = it->path().filename().string();
        Item item;
        if (!Utf8ToCp932(utf8, item.name)) {
            m_BadName = it->path().string();
            return false;
        }
        // A link to a folder is not followed: it could lead back up the tree.
        std::error_code statusError;
        item.folder = it->is_directory(statusError) && !it->is_symlink(statusError);
        m_Items.push_back(std::move(item));
    }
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
