#pragma once
// Media files that keep the media library busy at their open, for the tests and benchmarks of
// quits and bounds: an MPEG transport stream whose program tables list tens of thousands of
// programs (the demuxer computes for a minute over them without reading), and an MP3 behind an
// ID3v2 tag with a huge private frame (the library once wrote each of its bytes out as text).
#include <algorithm>
#include <cstdint>
#include <string>

namespace hostile_media {

// MPEG-2's CRC-32 of a section (polynomial 0x04C11DB7, no reflection).
inline std::uint32_t SectionCrc(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000) ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}

// The section as transport packets of PID 0 (the program association table), the continuity
// counter going on from *counter.
inline std::string PatPackets(const std::string& section, int* counter)
{
    std::string packets;
    std::size_t at = 0;
    for (bool first = true; at < section.size(); first = false) {
        std::string packet(188, '\xFF');
        packet[0] = 0x47;
        packet[1] = static_cast<char>(first ? 0x40 : 0x00);
        packet[2] = 0x00;
        packet[3] = static_cast<char>(0x10 | (*counter & 0x0F));
        ++*counter;
        std::size_t into = 4;
        if (first)
            packet[into++] = 0;  // pointer field: the section starts here
        const std::size_t n = std::min(section.size() - at, packet.size() - into);
        packet.replace(into, n, section, at, n);
        at += n;
        packets += packet;
    }
    return packets;
}

// Program association tables of `versions` versions x 256 sections x 253 programs (numbers 1 to
// 65,535 over and over), every program's map on PID 0x1000, followed by the clip (a transport
// stream that plays). 895 KB with two versions and a short clip; the demuxer spends about a
// minute over the tables here, without a read in between for seconds.
inline std::string TransportStreamOfManyPrograms(const std::string& clip, int versions = 2)
{
    std::string stream;
    int counter = 0;
    int program = 0;
    for (int version = 0; version < versions; ++version) {
        for (int number = 0; number < 256; ++number) {
            std::string section;
            const int length = 5 + 253 * 4 + 4;
            section += '\x00';  // table id
            section += static_cast<char>(0xB0 | (length >> 8));
            section += static_cast<char>(length & 0xFF);
            section += '\x00';  // transport stream id
            section += '\x01';
            section += static_cast<char>(0xC1 | ((version & 0x1F) << 1));
            section += static_cast<char>(number);
            section += '\xFF';  // last section number
            for (int entry = 0; entry < 253; ++entry) {
                program = program % 65535 + 1;
                section += static_cast<char>(program >> 8);
                section += static_cast<char>(program & 0xFF);
                section += '\xF0';  // PID 0x1000
                section += '\x00';
            }
            const std::uint32_t crc = SectionCrc(section);
            for (int shift : {24, 16, 8, 0})
                section += static_cast<char>((crc >> shift) & 0xFF);
            stream += PatPackets(section, &counter);
        }
    }
    return stream + clip;
}

// An ID3v2.3 tag holding one private frame of `bytes` bytes (an owner and ones), before the MP3.
inline std::string Mp3WithPrivateFrame(const std::string& mp3, std::uint32_t bytes)
{
    const std::uint32_t frame = bytes;
    const std::uint32_t tag = 10 + frame;
    std::string out = "ID3";
    out += '\x03';
    out += '\x00';
    out += '\x00';
    for (int shift : {21, 14, 7, 0})
        out += static_cast<char>((tag >> shift) & 0x7F);
    out += "PRIV";
    for (int shift : {24, 16, 8, 0})
        out += static_cast<char>((frame >> shift) & 0xFF);
    out += std::string(2, '\0');
    out += std::string("owner\0", 6);
    out += std::string(frame - 6, '\x01');
    return out + mp3;
}

}  // namespace hostile_media
