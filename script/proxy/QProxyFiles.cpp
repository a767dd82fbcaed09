/*
 * Keeps the in-memory file table and chooses which table readers see. AddFile creates or empties a
 * file and marks the table modified; AddLine formats into a fixed buffer and hands it to
 * AppendLine, which checks the index. While any QProxyFilesView lives, ReadableProxyFiles returns
 * the innermost view's table instead of g_ProxyFiles.
 */
#include "script/proxy/QProxyFiles.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/paths/FilePaths.h"

QProxyFiles g_ProxyFiles;

namespace {

const QProxyFiles* g_ReadableProxyFiles = nullptr;   // null: g_ProxyFiles

}  // namespace

const QProxyFiles& ReadableProxyFiles() { return g_ReadableProxyFiles ? *g_ReadableProxyFiles : g_ProxyFiles; }

// Views nest: each destructor restores the table that was readable before it, so views must end in
// reverse order of creation.
QProxyFilesView::QProxyFilesView(const QProxyFiles& files) : m_Previous(g_ReadableProxyFiles)
{
    g_ReadableProxyFiles = &files;
}

QProxyFilesView::~QProxyFilesView() { g_ReadableProxyFiles = m_Previous; }

std::int32_t QProxyFiles::Find(std::string_view name) const
{
    std::string lower(name);
    ToLowerDbcs(lower);
    for (std::size_t i = 0; i < m_Proxy.size(); ++i) {
        if (m_Proxy[i].FileName == lower)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t QProxyFiles::AddFile(std::string_view name)
{
    if (name.empty())
        return -1;
    if (name.front() != ':')
        return -2;
    // Set before the lookup, so emptying an existing file also counts as a change for the next
    // save.
    m_Modified = true;
    const std::int32_t found = Find(name);
    if (found >= 0) {
        // The existing index is returned, so handles and open readers keep pointing at this file,
        // which now has no lines.
        m_Proxy[static_cast<std::size_t>(found)].Lines.clear();
        return found;
    }
    QProxyFile file;
    file.FileName = std::string(name);
    ToLowerDbcs(file.FileName);
    m_Proxy.push_back(std::move(file));
    return static_cast<std::int32_t>(m_Proxy.size() - 1);
}

void QProxyFiles::AppendLine(std::int32_t index, std::string_view line)
{
    if (index < 0 || index >= GetFileCount())
        return;
    m_Proxy[static_cast<std::size_t>(index)].Lines.emplace_back(line);
}

void QProxyFiles::AddLine(std::int32_t index, const char* format, ...)
{
    char buffer[1025];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative result is an encoding error that leaves the buffer unspecified, so an empty line
    // is appended instead.
    if (written < 0)
        buffer[0] = '\0';
    AppendLine(index, buffer);
}
