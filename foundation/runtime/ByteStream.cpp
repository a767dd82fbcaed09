/*
 * One sequence of Exchange calls serves both saving and loading, so a single routine can write and
 * read the same layout.
 */
#include "foundation/runtime/ByteStream.h"

#include <cstring>

void CByteStream::Exchange(std::uint32_t& value)
{
    if (m_Storing) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        m_Data.insert(m_Data.end(), bytes, bytes + 4);
        return;
    }
    // With size 10 and position 8, 8 > 10 - 4, so the value becomes 0 and the position stays.
    if (m_ReadPos < 0 || m_Data.size() < 4 || static_cast<std::size_t>(m_ReadPos) > m_Data.size() - 4) {
        value = 0;
        return;
    }
    std::memcpy(&value, m_Data.data() + m_ReadPos, 4);
    m_ReadPos += 4;
}

void CByteStream::Exchange(std::int32_t& value)
{
    std::uint32_t raw = static_cast<std::uint32_t>(value);
    Exchange(raw);
    value = static_cast<std::int32_t>(raw);
}
