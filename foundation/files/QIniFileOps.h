#pragma once
// The runtime's key-value text files (per-user settings, ".sli" loop files): lines of key "="
// value, no sections. Every operation reads the whole file, and writes rewrite it whole (through
// the file layer's safe write, CR LF line ends). Keys match the text before a line's first "="
// byte for byte. Numbers are fixed point (value x 10^8).
#include <cstdint>
#include <string>
#include <vector>

class QIniFileOps {
public:
    // False when the file or the key is missing; the out value is then untouched.
    static bool ReadNumber(const std::string& file, const std::string& key, std::int64_t& value);
    static bool ReadInt(const std::string& file, const std::string& key, int& value);
    static bool ReadString(const std::string& file, const std::string& key, std::string& text);
    // Replace the key's first line in place, else append one. A key holding "=", CR or LF is
    // refused (reported to the engine log); CR and LF are dropped from the value. Nothing is
    // written when the file exists but cannot be read.
    // The writes return false when the file should have changed but did not (it could not be
    // read, or not be written: errno tells why; a refused key leaves errno 0).
    static bool WriteNumber(const std::string& file, const std::string& key, std::int64_t value);
    static bool WriteString(const std::string& file, const std::string& key, const std::string& text);
    // Removes every line of the key; nothing when the file cannot be read.
    static bool DeleteKey(const std::string& file, const std::string& key);
    static bool WriteNumberOrDelete(const std::string& file, const std::string& key, std::int64_t value,
                                    std::int64_t defaultValue);
    static bool WriteStringOrDelete(const std::string& file, const std::string& key, const std::string& text,
                                    const std::string& defaultText);

    enum class ReadResult { Read, NotFound, Failed };
    // The file's lines (line ends removed, any length). NotFound only for a file that does not
    // exist; any other failure is Failed, reported once to the engine log.
    static ReadResult ReadLines(const std::string& file, std::vector<std::string>& lines);
    // Index of the first line holding key, -1 when none; value gets the text after its "=".
    static int FindKey(const std::vector<std::string>& lines, const std::string& key, std::string* value);

private:
    static void ReportUnreadable(const std::string& file);
    static bool WriteText(const std::string& file, const std::string& key, const std::string& text);
    static bool WriteLines(const std::string& file, const std::vector<std::string>& lines);

    static inline std::string s_Unreadable;   // the file last reported unreadable
};
