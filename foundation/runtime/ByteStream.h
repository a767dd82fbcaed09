#pragma once
// A byte vector that stores 4-byte values while saving and fetches them while loading.
#include <cstdint>
#include <utility>
#include <vector>

class CByteStream {
public:
    // Storing, empty.
    CByteStream() = default;
    // Loading from data, from its start.
    explicit CByteStream(std::vector<std::uint8_t> data) : m_Data(std::move(data)), m_Storing(false) {}

    // Storing: appends the 4 bytes in memory order. Loading: copies 4 bytes from the read
    // position and advances; past the stored bytes the value becomes 0 and nothing is read.
    void Exchange(std::uint32_t& value);
    void Exchange(std::int32_t& value);

    bool IsStoring() const { return m_Storing; }
    // Switches to loading the bytes stored so far, from the start.
    void StartLoading()
    {
        m_Storing = false;
        m_ReadPos = 0;
    }
    const std::vector<std::uint8_t>& GetData() const { return m_Data; }

private:
    std::vector<std::uint8_t> m_Data;
    bool m_Storing = true;
    int m_ReadPos = 0;
};
