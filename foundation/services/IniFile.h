#pragma once
// The game core's per-user settings file, as the script's setting commands use it.
#include <cstdint>
#include <string>

class QIniFile {
public:
    virtual ~QIniFile() = default;
    // False when the file or the key is missing; else true with the value as fixed point
    // (value x 10^8).
    virtual bool ReadNumber(const std::string& key, std::int64_t& value) = 0;
    // False when the file or the key is missing; else true with the text.
    virtual bool ReadString(const std::string& key, std::string& text) = 0;
    // Replace the key's line (or append one) as key "=" value, and rewrite the file. Numbers are
    // written as the decimal text of the fixed-point value.
    virtual void WriteNumber(const std::string& key, std::int64_t value) = 0;
    virtual void WriteString(const std::string& key, const std::string& text) = 0;
};

// The installed settings file; null when none is installed.
QIniFile* GetIniFile();
// Installs the settings file (not owned); returns the previous one.
QIniFile* SetIniFile(QIniFile* ini);
