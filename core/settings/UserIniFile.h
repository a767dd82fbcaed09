#pragma once
// The per-user settings file as the script's setting commands reach it (installed by the game
// core while it runs): the settings service over the key-value file operations.
#include <string>
#include <utility>

#include "foundation/files/QIniFileOps.h"
#include "foundation/services/IniFile.h"

class QUserIniFile : public ::QIniFile {
public:
    explicit QUserIniFile(std::string file) : m_File(std::move(file)) {}
    bool ReadNumber(const std::string& key, std::int64_t& value) override
    {
        return QIniFileOps::ReadNumber(m_File, key, value);
    }
    bool ReadString(const std::string& key, std::string& text) override
    {
        return QIniFileOps::ReadString(m_File, key, text);
    }
    void WriteNumber(const std::string& key, std::int64_t value) override
    {
        QIniFileOps::WriteNumber(m_File, key, value);
    }
    void WriteString(const std::string& key, const std::string& text) override
    {
        QIniFileOps::WriteString(m_File, key, text);
    }
    const std::string& GetFile() const { return m_File; }

private:
    std::string m_File;
};
