#pragma once
// The runtime's key-value text files (per-user settings, ".sli" loop files): lines of key "="
// value, no sections. Every operation reads the whole file, and writes rewrite it whole (through
// the file layer's safe write, CR LF line ends). Keys match the text before a line's first "="
// byte for byte. Numbers are fixed point (value x 10^8). A file may be of any size: its lines are
// looked at where they lie in the file's image, never copied one by one, so that an operation
// costs the file's bytes once or twice.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CDataFile;

class QIniFileOps {
public:
    // False when the file or the key is missing; the out value is then untouched.
    static bool ReadNumber(const std::string& file, const std::string& key, std::int64_t& value);
    static bool ReadInt(const std::string& file, const std::string& key, int& value);
    static bool ReadString(const std::string& file, const std::string& key, std::string& text);
    // What ReadString gives for each of keys, from one reading of the file: the value of each key
    // found (none when the file cannot be read).
    static std::map<std::string, std::string, std::less<>> ReadStrings(const std::string& file,
                                                                       std::span<const std::string_view> keys);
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
    // Whether line holds key: the text before its first "=" is the whole key. value: the rest.
    static bool HoldsKey(std::string_view line, std::string_view key, std::string_view* value = nullptr);

private:
    // The file read whole into data, as ReadLines tells.
    static ReadResult ReadImage(const std::string& file, CDataFile& data);
    static void ReportUnreadable(const std::string& file);
    static bool WriteText(const std::string& file, const std::string& key, const std::string& text);
    static bool WriteBytes(const std::string& file, const std::string& bytes);

    static inline std::string s_Unreadable;   // the file last reported unreadable
};
