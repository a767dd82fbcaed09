/*
 * Reads data files and array files through one QScriptFile that stays loaded between calls. Select
 * and ReadArray reset the read count and reload only when given a name. NextNumber and NextString
 * then walk the key that Select chose. ReadArray builds a character table from "$DVL" strings and
 * "#DVN" numbers, then maps every character after each row's '>' to its value.
 */
#include "script/data/QDataFileReader.h"

#include "foundation/log/ErrorLog.h"
#include "platform/text/Cp932LeadByte.h"

namespace {

// One array character: one byte, or a lead byte and its trail byte.
struct ArrayCharacter {
    unsigned char first = 0;
    unsigned char second = 0;
    bool twoBytes = false;
    QFixed value = 0;
};

const ArrayCharacter* FindCharacter(const std::vector<ArrayCharacter>& table, unsigned char first,
                                    unsigned char second, bool twoBytes)
{
    for (const ArrayCharacter& c : table) {
        if (c.first != first)
            continue;
        // A one-byte character matches on its first byte alone; a two-byte one needs a two-byte
        // entry with the same trail byte. The first match in table order wins.
        if (!twoBytes || (c.twoBytes && c.second == second))
            return &c;
    }
    return nullptr;
}

}  // namespace

void QDataFileReader::Select(std::string_view name, std::int32_t n)
{
    m_Reads = 0;
    if (!name.empty())
        m_File.Load(name, -1);
    static const char* const kArrayKeys[10] = {"#DT0", "#DT1", "#DT2", "#DT3", "#DT4",
                                               "$DT5", "$DT6", "$DT7", "$DT8", "$DT9"};
    // With an empty name and an n outside 0..9, the earlier selection and its cursor stay.
    if (n >= 0 && n <= 9)
        m_File.SelectKey(kArrayKeys[n]);
}

bool QDataFileReader::NextNumber(QFixed& value)
{
    ++m_Reads;
    return m_File.NextNumber(value, 0);
}

bool QDataFileReader::NextString(std::string& text)
{
    ++m_Reads;
    return m_File.NextString(text, {});
}

void QDataFileReader::ReadArray(std::string_view name, std::vector<QFixed>& values)
{
    m_Reads = 0;
    if (!name.empty())
        m_File.Load(name, -1);
    values.clear();

    std::vector<ArrayCharacter> table;
    m_File.SelectKey("$DVL");
    std::string entry;
    while (m_File.NextString(entry, {})) {
        ArrayCharacter c;
        c.first = entry.empty() ? 0 : static_cast<unsigned char>(entry[0]);
        if (IsCp932LeadByte(c.first)) {
            c.twoBytes = true;
            c.second = entry.size() > 1 ? static_cast<unsigned char>(entry[1]) : 0;
        }
        table.push_back(c);
    }
    m_File.SelectKey("#DVN");
    // Numbers pair with entries in order, so entries past the last number keep value 0.
    for (ArrayCharacter& c : table) {
        if (!m_File.NextNumber(c.value, 0))
            break;
    }

    // Rows of any length are walked in place; a lead byte cut off by the row's end
    // ends the row.
    const std::string fileName = m_File.GetFileName();
    for (std::int32_t i = 0; i < m_File.GetLineCount(); ++i) {
        const std::string& row = m_File.GetLineText(i);
        if (row.empty() || row.front() != '>')
            continue;
        std::size_t pos = 1;
        while (pos < row.size()) {
            const auto first = static_cast<unsigned char>(row[pos]);
            const bool twoBytes = IsCp932LeadByte(first);
            // Example: a row of 'a' and then a lone lead byte yields the value of 'a' and stops,
            // without logging the cut byte.
            if (twoBytes && pos + 1 >= row.size())
                break;
            const auto second = twoBytes ? static_cast<unsigned char>(row[pos + 1]) : 0;
            if (const ArrayCharacter* c = FindCharacter(table, first, second, twoBytes))
                values.push_back(c->value);
            else
                g_ErrorLog.Write(fileName + "に定義されていない配列文字があった.");
            pos += twoBytes ? 2 : 1;
        }
    }
}
