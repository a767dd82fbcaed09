#include "foundation/files/QIniFileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "foundation/files/DataFile.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/types/FixedPointText.h"
#include "foundation/types/FormatFixed.h"
#include "platform/fs/HostFile.h"

namespace {

// Calls each(line) for every line of the image, from the first.
template <typename Each>
void ForEachLine(CDataFile& data, Each each)
{
    data.Rewind();
    std::string_view line;
    while (data.ReadLine(line) == 0)
        each(line);
}

// A settings file's text as the file layer read it, searched for a key's lines where they lie:
// a write costs a search for the key and a copy of the rest, not a step per line.
class CIniText {
public:
    explicit CIniText(const CDataFile& data)
        : m_Text(reinterpret_cast<const char*>(data.GetMemory()), data.GetSize()), m_End(data.GetLineEnd())
    {
    }

    struct Line {
        std::size_t start;   // its first byte
        std::size_t stop;    // its end mark, or the text's end
        std::size_t next;    // the next line's first byte
    };
    // The first line from from on (a line's first byte) holding key.
    std::optional<Line> Find(std::string_view key, std::size_t from) const
    {
        if (key.find('=') != std::string_view::npos)
            return std::nullopt;   // the text before a line's first "=" never holds one
        if (from >= m_Text.size())
            return std::nullopt;
        std::size_t start = from;
        if (!HoldsKeyAt(key, start)) {
            // A line start holding the key follows an end mark: the two are searched for at once.
            std::string needle(m_End);
            needle.append(key).append("=");
            // memmem: linear whatever the key, where a plain search may take the key's length
            // at every end mark.
            const void* found = memmem(m_Text.data() + from, m_Text.size() - from, needle.data(), needle.size());
            if (!found)
                return std::nullopt;
            start = static_cast<std::size_t>(static_cast<const char*>(found) - m_Text.data()) + m_End.size();
        }
        const std::size_t stop = m_Text.find(m_End, start);
        if (stop == std::string_view::npos)
            return Line{start, m_Text.size(), m_Text.size()};
        return Line{start, stop, stop + m_End.size()};
    }
    std::string_view Value(std::string_view key, const Line& line) const
    {
        return m_Text.substr(line.start + key.size() + 1, line.stop - line.start - key.size() - 1);
    }
    // How many bytes Append adds for the lines of [from, to) (from a line's first byte to another's
    // or the text's end).
    std::size_t Measure(std::size_t from, std::size_t to) const
    {
        const std::string_view lines = m_Text.substr(from, to - from);
        std::size_t size = lines.size();
        if (m_End.size() == 1)
            size += static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
        return size + (EndsOpen(lines) ? 2 : 0);
    }
    // Appends those lines, each followed by CR LF.
    void Append(std::string& out, std::size_t from, std::size_t to) const
    {
        std::string_view lines = m_Text.substr(from, to - from);
        const bool open = EndsOpen(lines);
        if (m_End.size() == 1) {
            for (std::size_t lf; (lf = lines.find('\n')) != std::string_view::npos; lines.remove_prefix(lf + 1))
                out.append(lines.substr(0, lf)).append("\r\n");
        }
        out.append(lines);
        if (open)
            out.append("\r\n");
    }
    std::size_t size() const { return m_Text.size(); }

private:
    bool HoldsKeyAt(std::string_view key, std::size_t start) const
    {
        return m_Text.size() - start > key.size() && m_Text.compare(start, key.size(), key) == 0 &&
               m_Text[start + key.size()] == '=';
    }
    // Whether the last of these lines has no end mark.
    bool EndsOpen(std::string_view lines) const { return !lines.empty() && !lines.ends_with(m_End); }

    std::string_view m_Text;
    std::string_view m_End;
};

} // namespace

QIniFileOps::ReadResult QIniFileOps::ReadImage(const std::string& file, CDataFile& data)
{
    if (file.empty()) {
        g_ErrorLog.Write("QIniFile::ファイル名が指定されていない.");
        return ReadResult::Failed;
    }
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
    return ReadResult::Read;
}

QIniFileOps::ReadResult QIniFileOps::ReadLines(const std::string& file, std::vector<std::string>& lines)
{
    lines.clear();
    CDataFile data;
    const ReadResult read = ReadImage(file, data);
    if (read == ReadResult::Read)
        ForEachLine(data, [&lines](std::string_view line) { lines.emplace_back(line); });
    return read;
}

void QIniFileOps::ReportUnreadable(const std::string& file)
{
    // Once until the file reads again: a settings save tries every key in turn.
    if (file == s_Unreadable)
        return;
    s_Unreadable = file;
    g_ErrorLog.Printf("QIniFile::%s を読み込めない.", file.c_str());
}

bool QIniFileOps::HoldsKey(std::string_view line, std::string_view key, std::string_view* value)
{
    // The first "=" right after the key: a key holding "=" itself never matches.
    if (line.size() <= key.size() || line[key.size()] != '=' || !line.starts_with(key) ||
        key.find('=') != std::string_view::npos)
        return false;
    if (value)
        *value = line.substr(key.size() + 1);
    return true;
}

int QIniFileOps::FindKey(const std::vector<std::string>& lines, const std::string& key, std::string* value)
{
    std::string_view found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!HoldsKey(lines[i], key, &found))
            continue;
        if (value)
            value->assign(found);
        return static_cast<int>(i);
    }
    return -1;
}

bool QIniFileOps::ReadString(const std::string& file, const std::string& key, std::string& text)
{
    CDataFile data;
    if (ReadImage(file, data) != ReadResult::Read)
        return false;
    const CIniText lines(data);
    const std::optional<CIniText::Line> line = lines.Find(key, 0);
    if (!line)
        return false;
    text.assign(lines.Value(key, *line));
    return true;
}

std::map<std::string, std::string, std::less<>> QIniFileOps::ReadStrings(const std::string& file,
                                                                         std::span<const std::string_view> keys)
{
    std::map<std::string, std::string, std::less<>> values;
    CDataFile data;
    if (ReadImage(file, data) != ReadResult::Read)
        return values;
    // The key of a line is the text before its first "="; only the first line of a key counts.
    std::string_view line;
    while (values.size() < keys.size() && data.ReadLine(line) == 0) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        if (std::find(keys.begin(), keys.end(), key) != keys.end() && !values.contains(key))
            values.emplace(key, line.substr(equals + 1));
    }
    return values;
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

bool QIniFileOps::WriteBytes(const std::string& file, const std::string& bytes)
{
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
    CDataFile data;
    const ReadResult read = ReadImage(file, data);
    if (read == ReadResult::Failed)
        return false; // an unreadable file is kept rather than wiped
    std::string line = key + "=";
    line.reserve(line.size() + text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            line += c;
    // Every line is written back as it was read, followed by CR LF; the key's first line gives
    // way to the new one, which else comes last.
    std::string bytes;
    if (read == ReadResult::Read) {
        const CIniText lines(data);
        const std::optional<CIniText::Line> found = lines.Find(key, 0);
        const std::size_t before = found ? found->start : lines.size();
        const std::size_t after = found ? found->next : lines.size();
        bytes.reserve(lines.Measure(0, before) + line.size() + 2 + lines.Measure(after, lines.size()));
        lines.Append(bytes, 0, before);
        bytes.append(line).append("\r\n");
        lines.Append(bytes, after, lines.size());
    } else {
        bytes.append(line).append("\r\n");
    }
    data.Close();   // the image is no longer needed while the file is written
    return WriteBytes(file, bytes);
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
    CDataFile data;
    const ReadResult read = ReadImage(file, data);
    if (read != ReadResult::Read)
        return read == ReadResult::NotFound;
    const CIniText lines(data);
    // The parts between the key's lines, measured first so that the text is made once.
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    std::size_t from = 0;
    for (std::optional<CIniText::Line> line; (line = lines.Find(key, from)); from = line->next)
        kept.emplace_back(from, line->start);
    if (kept.empty())
        return true;
    kept.emplace_back(from, lines.size());
    std::size_t size = 0;
    for (const auto& [begin, end] : kept)
        size += lines.Measure(begin, end);
    std::string bytes;
    bytes.reserve(size);
    for (const auto& [begin, end] : kept)
        lines.Append(bytes, begin, end);
    data.Close();
    return WriteBytes(file, bytes);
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
