/*
 * Reads text line by line, either from the file layer or from an in-memory file. The choice is
 * made once at Open by the ':' prefix and kept in m_ProxyIndex, which ReadLine and Close then
 * follow. In-memory reads look the table up again on each line, so opening or closing a
 * QProxyFilesView between reads changes what is read.
 */
#include "script/proxy/QProxyReader.h"

#include <cstring>
#include <string>

#include "script/proxy/QProxyFiles.h"

int QProxyReader::Open(std::string_view name)
{
    if (name.empty())
        return -1;
    m_LineCursor = 0;
    if (name.front() != ':') {
        m_ProxyIndex = -1;
        return m_DataFile.Read(std::string(name));
    }
    m_ProxyIndex = ReadableProxyFiles().Find(name);
    return m_ProxyIndex >= 0 ? 0 : 7;
}

int QProxyReader::ReadLine(char* buffer, std::int32_t size)
{
    if (size <= 0)
        return 2;
    if (m_ProxyIndex < 0)
        return m_DataFile.ReadLine(buffer, static_cast<unsigned>(size));
    const QProxyFiles& files = ReadableProxyFiles();
    // Checked on every read, since the readable table may have changed since Open.
    if (m_ProxyIndex >= files.GetFileCount())
        return 3;
    const QProxyFile& file = files.GetFile(m_ProxyIndex);
    if (m_LineCursor < 0 || static_cast<std::size_t>(m_LineCursor) >= file.Lines.size())
        return 1;
    const std::string& line = file.Lines[static_cast<std::size_t>(m_LineCursor)];
    // size must exceed the line's length, so size 5 holds at most 4 characters. A line that does
    // not fit is not consumed.
    if (line.size() >= static_cast<std::size_t>(size))
        return 2;
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    ++m_LineCursor;
    return 0;
}

void QProxyReader::Close()
{
    if (m_ProxyIndex < 0)
        m_DataFile.Close();
}
