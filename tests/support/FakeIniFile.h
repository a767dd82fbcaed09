#pragma once
// Test double of the settings file: keys live in memory and the fake installs itself for its
// lifetime. Numbers and strings are kept apart (a number is not read back as text).
// m_FileExists = false acts as a missing file: every read fails.
#include "foundation/services/IniFile.h"

#include <cstdint>
#include <map>
#include <string>

class CFakeIniFile : public QIniFile {
public:
    CFakeIniFile() : m_Previous(SetIniFile(this)) {}
    ~CFakeIniFile() override { SetIniFile(m_Previous); }
    CFakeIniFile(const CFakeIniFile&) = delete;
    CFakeIniFile& operator=(const CFakeIniFile&) = delete;

    bool ReadNumber(const std::string& key, std::int64_t& value) override
    {
        auto it = m_Numbers.find(key);
        if (!m_FileExists || it == m_Numbers.end())
            return false;
        value = it->second;
        return true;
    }
    bool ReadString(const std::string& key, std::string& text) override
    {
        auto it = m_Strings.find(key);
        if (!m_FileExists || it == m_Strings.end())
            return false;
        text = it->second;
        return true;
    }
    void WriteNumber(const std::string& key, std::int64_t value) override
    {
        m_FileExists = true;
        m_Numbers[key] = value;
    }
    void WriteString(const std::string& key, const std::string& text) override
    {
        m_FileExists = true;
        m_Strings[key] = text;
    }

    bool m_FileExists = true;
    std::map<std::string, std::int64_t> m_Numbers;
    std::map<std::string, std::string> m_Strings;

private:
    QIniFile* m_Previous;
};
