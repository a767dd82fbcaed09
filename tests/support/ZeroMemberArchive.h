#pragma once
// A pack archive ("quorpkEx") of one LZSS-packed member whose stored stream is nothing but zero
// bytes: every 17 of them (a flag byte of 0 and eight references to the zero-filled ring) unpack
// to 24 zero bytes. Written as its table alone and then grown with zeros, so that a member of
// gigabytes takes no disk.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline void WriteZeroMemberArchive(const std::filesystem::path& archive, const std::string& member,
                                   std::uint32_t unpackedBytes)
{
    const std::uint32_t groups = unpackedBytes / 24;
    std::string table = "quorpkEx";
    const auto put32 = [&table](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            table += static_cast<char>(value >> (8 * i));
    };
    put32(1);
    std::string name = member;
    name.resize(32, '\0');
    table += name;
    put32(12 + 44);  // the stream starts after the header and the one 44-byte entry
    put32(groups * 24);
    put32(groups * 17);
    std::ofstream(archive, std::ios::binary) << table;
    std::filesystem::resize_file(archive, table.size() + std::uintmax_t {groups} * 17);
}
