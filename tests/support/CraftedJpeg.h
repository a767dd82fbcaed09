#pragma once
// Greyscale progressive JPEG files made for the decoder's bounds: a frame of the given sides, a
// DC scan, then AC scans that each say "no more coefficients" for every block in one
// end-of-band run per 32,767 blocks, a few bytes a scan whatever the picture's size. Restart
// markers, comment segments (to pad the file, or to hold bytes that look like markers) and
// bytes after the end marker are there to show what a scan count must step over.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CraftedJpeg {
    int width = 8;
    int height = 8;
    int scans = 1;                        // start-of-scan markers in the image
    bool dcScan = true;                   // the first scan the DC one; false: every one an AC scan
    int restartInterval = 0;              // blocks between restart markers; 0 for none
    std::vector<std::uint8_t> comment;    // one comment segment before the frame
    std::size_t padTo = 0;                // comment segments until the file is this long
    std::vector<std::uint8_t> trailer;    // bytes after the end marker

    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> image;
        Segment(image, 0xDB, [] {
            std::vector<std::uint8_t> table{0x00};
            table.resize(65, 1);
            return table;
        }());
        Segment(image, 0xC2, {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                              static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
        // DC: the one symbol "difference 0" as the code 0. AC: the end-of-band run EOB14 (16,384
        // to 32,767 blocks) as the code 0, the shorter runs EOB0-EOB13 as five-bit codes.
        std::vector<std::uint8_t> dc(17, 0);
        dc[1] = 1;
        dc.push_back(0x00);
        Segment(image, 0xC4, dc);
        std::vector<std::uint8_t> ac(17, 0);
        ac[0] = 0x10;
        ac[1] = 1;
        ac[5] = 14;
        ac.push_back(0xE0);
        for (int r = 0; r < 14; ++r)
            ac.push_back(static_cast<std::uint8_t>(r << 4));
        Segment(image, 0xC4, ac);
        if (restartInterval > 0)
            Segment(image, 0xDD, {static_cast<std::uint8_t>(restartInterval >> 8), static_cast<std::uint8_t>(restartInterval)});
        for (int s = 0; s < scans; ++s) {
            const bool dcNow = dcScan && s == 0;
            Segment(image, 0xDA, {1, 1, 0x00, static_cast<std::uint8_t>(dcNow ? 0 : 1), static_cast<std::uint8_t>(dcNow ? 0 : 63), 0});
            ScanData(image, dcNow);
        }
        image.insert(image.end(), {0xFF, 0xD9});

        std::vector<std::uint8_t> out{0xFF, 0xD8};
        Comment(out, comment);
        // Each comment segment adds four bytes to its text.
        while (out.size() + image.size() + 4 < padTo)
            Comment(out, std::vector<std::uint8_t>(std::min<std::size_t>(65533, padTo - out.size() - image.size() - 4), 'P'));
        out.insert(out.end(), image.begin(), image.end());
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }
    std::string Text() const
    {
        const std::vector<std::uint8_t> bytes = Bytes();
        return std::string(bytes.begin(), bytes.end());
    }

private:
    std::size_t Blocks() const
    {
        return static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>((height + 7) / 8);
    }
    static void Segment(std::vector<std::uint8_t>& out, std::uint8_t marker, const std::vector<std::uint8_t>& body)
    {
        const std::size_t length = body.size() + 2;
        out.insert(out.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
        out.insert(out.end(), body.begin(), body.end());
    }
    static void Comment(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& text)
    {
        for (std::size_t at = 0; at < text.size(); at += 65533) {
            const auto from = text.begin() + static_cast<std::ptrdiff_t>(at);
            Segment(out, 0xFE, std::vector<std::uint8_t>(from, from + static_cast<std::ptrdiff_t>(
                                                                         std::min<std::size_t>(65533, text.size() - at))));
        }
    }

    // Entropy-coded bits, most significant first, a 0xFF byte followed by a stuffed 0.
    struct Bits {
        std::vector<std::uint8_t>& out;
        unsigned byte = 0;
        int count = 0;
        void Put(std::uint32_t bits, int n)
        {
            for (int i = n - 1; i >= 0; --i) {
                byte = byte << 1 | ((bits >> i) & 1);
                if (++count == 8) {
                    out.push_back(static_cast<std::uint8_t>(byte));
                    if (byte == 0xFF)
                        out.push_back(0);
                    byte = 0;
                    count = 0;
                }
            }
        }
        void Flush()
        {
            while (count != 0)
                Put(1, 1);
        }
    };

    void ScanData(std::vector<std::uint8_t>& out, bool dc) const
    {
        const std::size_t blocks = Blocks();
        const std::size_t interval = restartInterval > 0 ? static_cast<std::size_t>(restartInterval) : blocks;
        Bits bits{out};
        int restart = 0;
        for (std::size_t first = 0; first < blocks; first += interval) {
            if (first > 0) {
                bits.Flush();
                out.insert(out.end(), {0xFF, static_cast<std::uint8_t>(0xD0 + restart++ % 8)});
            }
            std::size_t left = std::min(interval, blocks - first);
            if (dc) {
                for (; left > 0; --left)
                    bits.Put(0, 1);
                continue;
            }
            while (left > 0) {
                const std::uint32_t run = static_cast<std::uint32_t>(std::min<std::size_t>(left, 32767));
                int r = 0;
                while ((run >> (r + 1)) != 0)
                    ++r;
                if (r == 14)
                    bits.Put(0, 1);
                else
                    bits.Put(0x10u + static_cast<std::uint32_t>(r), 5);
                bits.Put(run - (1u << r), r);
                left -= run;
            }
        }
        bits.Flush();
    }
};
