/*
 * Keeps a project file as a list of whole lines, each with its own break, so one key's lines can
 * be found, replaced, appended or removed while every other line keeps its bytes. ReadLines splits
 * what ReadWholeFile returns at each '\n', the Read, Set and Delete members pick lines with
 * MatchKey and pass texts through QuoteValue and UnquoteValue, and WriteLines joins the list for
 * ReplaceFile. The free *Key functions each read the file afresh into a local list; the writing
 * ones go through RewriteFile.
 */
#include "tools/blocktuner/lines/ProjectLines.h"

#include <algorithm>

#include "tools/blocktuner/lines/LineFile.h"

namespace {

// KeyLine and the break that Append adds both use this, whatever break the file's other lines end
// with.
constexpr std::string_view kNewLineBreak = "\r\n";

// Length of the line break at the end of text: 2 for "\r\n", 1 for "\n", else 0.
std::size_t TrailingBreak(std::string_view text)
{
    if (text.ends_with("\r\n"))
        return 2;
    return text.ends_with('\n') ? 1 : 0;
}

std::string_view WithoutBreak(std::string_view text)
{
    text.remove_suffix(TrailingBreak(text));
    return text;
}

std::string KeyLine(std::string_view key, std::string_view value)
{
    std::string line;
    // The 3 extra bytes are the '=' and the two bytes of "\r\n".
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(kNewLineBreak);
    return line;
}

bool FitsLine(std::string_view key, std::string_view value)
{
    // The 1 is the '='; the break is not counted. A 4-byte key with a 99994-byte value gives
    // 99999, the longest line accepted.
    return key.size() + 1 + value.size() <= kMaxWrittenLineBytes;
}

}  // namespace

bool MatchKey(std::string_view line, std::string_view key, std::string* value)
{
    const std::size_t equals = line.find('=');
    // An empty name would carry every key: such a line is left alone.
    if (equals == std::string_view::npos || equals == 0 || equals > key.size())
        return false;
    // The name must be no longer than the key and equal its first bytes: line "#GW=1" with key
    // "#GWS" gives equals 3 and "#GW" == "#GW", so it matches.
    if (line.substr(0, equals) != key.substr(0, equals))
        return false;
    if (value)
        value->assign(line.substr(equals + 1));
    return true;
}

std::string GetCsvField(std::string_view value, int n)
{
    if (n < 0)
        return {};
    // The fields end at the first line break ("\r\n" or "\n").
    std::string_view fields = value.substr(0, value.find('\n'));
    // A '\r' is dropped only when a '\n' followed it, so a '\r' at the very end of a value without
    // a '\n' stays in the last field.
    if (fields.size() < value.size() && fields.ends_with('\r'))
        fields.remove_suffix(1);
    std::size_t start = 0;
    // Skips n commas. For "5,15,80\r\n" and n 1, the comma at 1 gives start 2, and the next comma
    // at 4 gives "15". For n 3 the third comma is not found, so the result is "".
    for (int i = 0; i < n; ++i) {
        const std::size_t comma = fields.find(',', start);
        if (comma == std::string_view::npos)
            return {};
        start = comma + 1;
    }
    // find gives npos after the last field; min turns it into the end of the fields.
    const std::size_t end = std::min(fields.find(',', start), fields.size());
    return std::string(fields.substr(start, end - start));
}

std::string QuoteValue(std::string_view text)
{
    // For the text a"b followed by "\r\n", the result is "a""b" in quotes.
    text = WithoutBreak(text);
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

std::string UnquoteValue(std::string_view text)
{
    text = WithoutBreak(text);
    // With one character left, a lone '"' stays as text instead of being read as an empty pair.
    if (text.size() > 1 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        plain += text[i];
        // Skips the second '"' of a doubled pair, also in a value that had no surrounding quotes.
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return plain;
}

QLinesRead QProjectLines::ReadLines(const std::string& path)
{
    m_Lines.clear();
    std::string bytes;
    // ReadWholeFile leaves bytes empty when it fails, so the list is empty for kMissing and
    // kUnreadable alike.
    const QLinesRead result = ReadWholeFile(path, bytes);
    std::size_t start = 0;
    while (start < bytes.size()) {
        // End is one past the '\n', or the end of the bytes for a last line without one. For
        // "a=1\r\nb=2", the lines are "a=1\r\n" and "b=2".
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
        m_Lines.emplace_back(bytes, start, end - start);
        start = end;
    }
    return result;
}

bool QProjectLines::WriteLines(const std::string& path) const
{
    std::string bytes;
    // Lines are joined as they stand, so lines that were not changed are written back byte for
    // byte.
    for (const std::string& line : m_Lines)
        bytes += line;
    return ReplaceFile(path, bytes);
}

int QProjectLines::FindKey(std::string_view key, std::string* value) const
{
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        if (MatchKey(m_Lines[i], key, value))
            return static_cast<int>(i);
    }
    return -1;
}

bool QProjectLines::ReadValue(std::string_view key, std::string& value) const
{
    std::string found;
    if (FindKey(key, &found) < 0)
        return false;
    value = WithoutBreak(found);
    return true;
}

bool QProjectLines::ReadString(std::string_view key, std::string& text) const
{
    std::string value;
    if (!ReadValue(key, value))
        return false;
    text = UnquoteValue(value);
    return true;
}

std::vector<std::string> QProjectLines::ReadStrings(std::string_view key) const
{
    std::vector<std::string> texts;
    std::string value;
    for (const std::string& line : m_Lines) {
        if (MatchKey(line, key, &value))
            texts.push_back(UnquoteValue(value));
    }
    return texts;
}

void QProjectLines::Append(std::string line)
{
    // A former last line without a line break gets one, so the lines do not run together.
    if (!m_Lines.empty() && TrailingBreak(m_Lines.back()) == 0)
        m_Lines.back() += kNewLineBreak;
    m_Lines.push_back(std::move(line));
}

bool QProjectLines::SetValue(std::string_view key, std::string_view value)
{
    if (!FitsLine(key, value))
        return false;
    // Only the first line carrying the key is replaced; later lines with the same key stay as they
    // are.
    const int at = FindKey(key);
    if (at < 0)
        Append(KeyLine(key, value));
    else
        m_Lines[static_cast<std::size_t>(at)] = KeyLine(key, value);
    return true;
}

bool QProjectLines::SetString(std::string_view key, std::string_view text)
{
    return SetValue(key, QuoteValue(text));
}

bool QProjectLines::SetStrings(std::string_view key, const std::vector<std::string>& texts)
{
    std::vector<std::string> quoted;
    quoted.reserve(texts.size());
    for (const std::string& text : texts) {
        quoted.push_back(QuoteValue(text));
        // Every length is checked before Delete, so a line that is too long leaves the list as it
        // was.
        if (!FitsLine(key, quoted.back()))
            return false;
    }
    // The new lines go at the end of the list, not where the old ones stood.
    Delete(key);
    for (const std::string& value : quoted)
        Append(KeyLine(key, value));
    return true;
}

void QProjectLines::Delete(std::string_view key)
{
    std::erase_if(m_Lines, [key](const std::string& line) { return MatchKey(line, key); });
}

namespace {

// Reads the file, lets change alter the lines and writes them back; a file that exists but
// cannot be read is never replaced.
template <typename Change>
bool RewriteFile(const std::string& path, Change change)
{
    QProjectLines lines;
    // kMissing goes on with an empty list, so a write creates the file; only kUnreadable stops
    // here.
    if (lines.ReadLines(path) == QLinesRead::kUnreadable)
        return false;
    // A change that returns false skips the write, leaving the file untouched.
    return change(lines) && lines.WriteLines(path);
}

}  // namespace

bool ReadValueKey(const std::string& path, std::string_view key, std::string& value)
{
    QProjectLines lines;
    return lines.ReadLines(path) == QLinesRead::kRead && lines.ReadValue(key, value);
}

bool ReadStringKey(const std::string& path, std::string_view key, std::string& text)
{
    QProjectLines lines;
    return lines.ReadLines(path) == QLinesRead::kRead && lines.ReadString(key, text);
}

void ReadLinesKey(const std::string& path, std::string_view key, std::vector<std::string>& texts)
{
    if (path.empty())
        return;
    QProjectLines lines;
    // The result is ignored: a missing or unreadable file gives an empty list, so texts ends up
    // empty.
    lines.ReadLines(path);
    texts = lines.ReadStrings(key);
}

bool WriteValueKey(const std::string& path, std::string_view key, std::string_view value)
{
    return RewriteFile(path, [&](QProjectLines& lines) { return lines.SetValue(key, value); });
}

bool WriteStringKey(const std::string& path, std::string_view key, std::string_view text)
{
    return RewriteFile(path, [&](QProjectLines& lines) { return lines.SetString(key, text); });
}

bool WriteLinesKey(const std::string& path, std::string_view key, const std::vector<std::string>& texts)
{
    return RewriteFile(path, [&](QProjectLines& lines) { return lines.SetStrings(key, texts); });
}

bool DeleteKey(const std::string& path, std::string_view key)
{
    return RewriteFile(path, [&](QProjectLines& lines) {
        // Delete cannot fail, so the file is rewritten even when no line carried the key.
        lines.Delete(key);
        return true;
    });
}
