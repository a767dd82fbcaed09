/*
 * Add appends records and maps each number to its first record's index. try_emplace keeps the
 * earlier index when a number repeats.
 */
#include "layers/buttons/QButtonDefList.h"

QButtonDef& QButtonDefList::Add(int number)
{
    m_IndexByNumber.try_emplace(number, static_cast<int>(m_Records.size()));
    QButtonDef& record = m_Records.emplace_back();
    record.m_Number = number;
    return record;
}

int QButtonDefList::IndexOf(int number) const
{
    const auto found = m_IndexByNumber.find(number);
    return found == m_IndexByNumber.end() ? -1 : found->second;
}
