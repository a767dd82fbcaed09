#include "foundation/files/QIniFileOps.h"

#include <algorithm>
#include <cerrno>

#include "foundation/files/DataFile.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/types/FixedPointText.h"
#include "foundation/types/FormatFixed.h"
#include "platform/fs/HostFile.h"

QIniFileOps::ReadResult QIniFileOps::ReadLines(const std::string& file, std::vector<std::string>& lines)
{
    lines.clear();
    if (file.empty()) {
        g_ErrorLog.Write("QIniFile::ファイル名が指定されていない.");
        return ReadResult::Failed;
    }
    CDataFile data;
    const int result = data.Read(file);
    // Only a file that does not exist reads as empty: one that exists but cannot be opened
    // (permission denied, an I/O error) must never be taken for missing and rewritten.
    if (result == 1 && !HostFileExists(MakeFullPath(file), true))
        return ReadResult::NotFound;
    if (result != 0) {
        // Why, for the caller's message: the file layer's look into pack archives leaves an
        // errno of its own, so the file is opened once more.
        int error = EIO;
        if (!HostFile::OpenRead(MakeFullPath(file)))
            error = errno;
        ReportUnreadable(file);
        errno = error;
        return ReadResult::Failed;
    }
    if (file == s_Unreadable)
        s_Unreadable.clear();
    std::string line;
    while (data.ReadLine(line) == 0)
        lines.push_back(line);
    return ReadResult::Read;
}

void QIniFileOps::ReportUnreadable(const std::string& file)
{
    // Once until the file reads again: a settings save tries every key in turn.
    if (file == s_Unreadable)
        return;
    s_Unreadable = file;
    g_ErrorLog.Printf("QIniFile::%s を読み込めない.", file.c_str());
}

int QIniFileOps::FindKey(const std::vector<std::string>& lines, const std::string& key, std::string* value)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || line.compare(0, equals, key) != 0)
            continue;
        if (value)
            *value = line.substr(equals + 1);
        return static_cast<int>(i);
    }
    return -1;
}

bool QIniFileOps::ReadString(const std::string& file, const std::string& key, std::string& text)
{
    std::vector<std::string> lines;
    if (ReadLines(file, lines) != ReadResult::Read)
        return false;
    return FindKey(lines, key, &text) >= 0;
}

bool QIniFileOps::ReadNumber(const std::string& file, const std::string& key, std::int64_t& value)
{
    std::string text;
    if (!ReadString(file, key, text))
        return false;
    value = ParseFixedPoint(text);
    return true;
}

bool QIniFileOps::ReadInt(const std::string& file, const std::string& key, int& value)
{
    std::string text;
    if (!ReadString(file, key, text))
        return false;
    value = ParseInteger(text);
    return true;
}

bool QIniFileOps::WriteLines(const std::string& file, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    CDataFile data;
    if (data.Write(file, bytes.data(), bytes.size()) != 0) {
        const int error = errno;
        g_ErrorLog.Printf("QIniFile::%s に書き込めない.", file.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool QIniFileOps::WriteText(const std::string& file, const std::string& key, const std::string& text)
{
    if (key.find_first_of("=\r\n") != std::string::npos) {
        g_ErrorLog.Write("QIniFile::キーに使えない文字がある.");
        errno = 0;
        return false;
    }
    std::vector<std::string> lines;
    if (ReadLines(file, lines) == ReadResult::Failed)
        return false; // an unreadable file is kept rather than wiped
    std::string value;
    value.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            value += c;
    std::string line = key + "=" + value;
    const int found = FindKey(lines, key, nullptr);
    if (found >= 0)
        lines[static_cast<std::size_t>(found)] = std::move(line);
    else
        lines.push_back(std::move(line));
    return WriteLines(file, lines);
}

bool QIniFileOps::WriteString(const std::string& file, const std::string& key, const std::string& text)
{
    return WriteText(file, key, text);
}

bool QIniFileOps::WriteNumber(const std::string& file, const std::string& key, std::int64_t value)
{
    // Beyond nine integer digits the number is written as its bound, the way every other
    // number text of the engine is.
    return WriteText(file, key, FormatFixed(std::clamp(value, -kFixedMax, kFixedMax)));
}

bool QIniFileOps::DeleteKey(const std::string& file, const std::string& key)
{
    std::vector<std::string> lines;
    const ReadResult read = ReadLines(file, lines);
    if (read != ReadResult::Read)
        return read == ReadResult::NotFound;
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && line.compare(0, equals, key) == 0)
            continue;
        kept.push_back(std::move(line));
    }
    return kept.size() == lines.size() || WriteLines(file, kept);
}

bool QIniFileOps::WriteNumberOrDelete(const std::string& file, const std::string& key, std::int64_t value,
                                      std::int64_t defaultValue)
{
    return value == defaultValue ? DeleteKey(file, key) : WriteNumber(file, key, value);
}

bool QIniFileOps::WriteStringOrDelete(const std::string& file, const std::string& key, const std::string& text,
                                      const std::string& defaultText)
{
    return text == defaultText ? DeleteKey(file, key) : WriteString(file, key, text);
}
