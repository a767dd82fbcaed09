#pragma once
// The project file (Game.qls) as a list of whole lines: one key's lines change, every other
// line keeps its bytes and its place. Texts are code page 932 bytes; paths are host paths.
// Each entry is a line's text with its own line break ("\r\n", "\n", or none for a last line
// without one); lines written anew end in "\r\n". A "line break" below is "\r\n" or "\n".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest line text (its line break not counted) a write produces: the runtime reads no
// further than that into a line, so a longer line is refused rather than written.
constexpr std::size_t kMaxWrittenLineBytes = 99999;

// Shown (with the file's path as the caption) when a file could not be rewritten.
constexpr const char* kWriteFailedMessage = "書き込みに失敗しました.";

enum class QLinesRead {
    kRead,        // the file's lines are in the list
    kMissing,     // no such file (the list is empty): it behaves as an empty file
    kUnreadable,  // the file exists but could not be read (or the path is empty)
};

class QProjectLines {
public:
    // Replaces the list with the file's lines.
    QLinesRead ReadLines(const std::string& path);
    // Writes every line to a temporary file beside path and renames it over path, so a
    // failure (open, write, close, rename) leaves the file as it was. False on failure.
    bool WriteLines(const std::string& path) const;

    // Index of the first line carrying the key, -1 when none; value gets everything after
    // that line's first '=', line break included.
    int FindKey(std::string_view key, std::string* value = nullptr) const;

    // A read of the first line carrying the key, one line break removed; false when none.
    bool ReadValue(std::string_view key, std::string& value) const;
    // ReadValue, then UnquoteValue.
    bool ReadString(std::string_view key, std::string& text) const;
    // The unquoted value of every line carrying the key, in file order.
    std::vector<std::string> ReadStrings(std::string_view key) const;

    // The first line carrying the key becomes "key=value\r\n" in place, or is appended.
    // False (list unchanged) when the line would be longer than kMaxWrittenLineBytes.
    bool SetValue(std::string_view key, std::string_view value);
    // SetValue with QuoteValue of the text.
    bool SetString(std::string_view key, std::string_view text);
    // Removes every line carrying the key, then appends one quoted line per text.
    bool SetStrings(std::string_view key, const std::vector<std::string>& texts);
    // Removes every line carrying the key.
    void Delete(std::string_view key);

    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    void Append(std::string line);

    std::vector<std::string> m_Lines;
};

// True when the line carries the key: its text before the first '=' is not empty and equals
// as many leading characters of the key (byte for byte, blanks kept, so "#GW=1" carries
// "#GWS" and "#GWS = 1" does not). value gets everything after that '='.
bool MatchKey(std::string_view line, std::string_view key, std::string* value = nullptr);

// The n-th field (from 0) of a '#' value: after the n-th ',' up to the next ',', line break or
// end; "" when n is negative or the value has fewer fields. Blanks are kept.
std::string GetCsvField(std::string_view value, int n);
// '"', the text (one line break at its end dropped) with every '"' doubled, '"'.
std::string QuoteValue(std::string_view text);
// Drops one line break at the end; drops a surrounding pair of '"' when more than one
// character is left; then every "" becomes ".
std::string UnquoteValue(std::string_view text);

// File operations: each reads the file afresh, changes its lines and writes it back once.
// Reads are false when no line carries the key or the file cannot be read. Writes work on an
// empty list when the file is missing (creating it), and are false, writing nothing, when
// the file exists but cannot be read, a written line would be too long, or the rewrite fails:
// the caller then shows kWriteFailedMessage with the reason.
bool ReadValueKey(const std::string& path, std::string_view key, std::string& value);
bool ReadStringKey(const std::string& path, std::string_view key, std::string& text);
// Clears texts first, except with an empty path, which leaves them as they were.
void ReadLinesKey(const std::string& path, std::string_view key, std::vector<std::string>& texts);
bool WriteValueKey(const std::string& path, std::string_view key, std::string_view value);
bool WriteStringKey(const std::string& path, std::string_view key, std::string_view text);
bool WriteLinesKey(const std::string& path, std::string_view key, const std::vector<std::string>& texts);
bool DeleteKey(const std::string& path, std::string_view key);
