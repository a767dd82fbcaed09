#pragma once
// What every harness shares: reports go nowhere (no debug window, no log file), and a
// private scratch folder for the readers that only read host files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Installs, once per process, a debug window that drops every line.
void QuietFuzzReports();

// A folder made once per process (removed at exit): its host path and its engine path.
const std::string& FuzzHostFolder();
const std::string& FuzzEngineFolder();

// Writes bytes as the host file FuzzHostFolder()/name (replacing it); false on failure.
bool WriteFuzzFile(const std::string& name, std::span<const std::uint8_t> bytes);

// Reads the input front to back; past its end every read gives 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    std::uint8_t Byte() { return m_Pos < m_Size ? m_Data[m_Pos++] : 0; }
    std::uint32_t Word16()
    {
        const std::uint32_t low = Byte();
        return low | Byte() << 8;
    }
    std::uint32_t Word32()
    {
        const std::uint32_t low = Word16();
        return low | Word16() << 16;
    }
    std::span<const std::uint8_t> Rest() const { return {m_Data + m_Pos, m_Size - m_Pos}; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
};
