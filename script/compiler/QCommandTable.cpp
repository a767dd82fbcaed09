/*
 * Fills g_CommandTable once, at its construction, with the signature of every command number and
 * the precedence of every operator character.
 */
#include "script/compiler/QCommandTable.h"

#include <algorithm>

const QCommandTable g_CommandTable;

QCommandTable::QCommandTable()
{
    // Every cell starts as "-", so numbers with no row read as unknown commands.
    for (auto& cell : m_Signatures) {
        cell.fill(0);
        cell[0] = '-';
    }
    for (const QCommandRow& row : CommandRows()) {
        auto& cell = m_Signatures[static_cast<std::size_t>(row.Number())];
        cell.fill(0);
        // At most 15 characters are copied, so each cell keeps a trailing 0 for the data()-based
        // string_view in Signature().
        const std::string_view signature = row.Signature().substr(0, cell.size() - 1);
        std::copy(signature.begin(), signature.end(), cell.begin());
    }
    m_Precedence.fill(0);
    // The subscript '`' binds tightest and assignment '=' loosest, so "#a=1+2" adds first and then
    // assigns 3.
    m_Precedence['`'] = 1;
    m_Precedence['^'] = 2;
    m_Precedence['M'] = 3;
    m_Precedence['*'] = m_Precedence['/'] = 4;
    m_Precedence['%'] = m_Precedence['\\'] = 5;
    m_Precedence['+'] = m_Precedence['-'] = 6;
    m_Precedence['<'] = m_Precedence['>'] = m_Precedence['G'] = m_Precedence['S'] = 7;
    m_Precedence['E'] = m_Precedence['N'] = 7;
    m_Precedence['&'] = m_Precedence['|'] = 8;
    m_Precedence['='] = 9;
}
