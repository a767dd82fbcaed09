#pragma once
// How a picture is named: an optional folder, an optional option block (":" or "|", an
// option, ":") and a file name, or in place of the name a generated plain picture
// "<width[*height]:RRGGBB[:alpha]". Options: "+" additive, "-" subtractive, "@x[,y]" colour key
// from the pixel at (x, y), "&BBGGRR" a given colour key.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class QCellControl;

struct QImageSpec {
    int m_DrawMode = 0;   // 0 normal, 1 additive, 2 subtractive
    int m_KeyMode = 0;    // 0 none, 1 the pixel at (m_KeyX, m_KeyY), 2 m_KeyColor
    int m_KeyX = 0;
    int m_KeyY = 0;
    std::uint32_t m_KeyColor = 0;  // 0xRRGGBB
    std::string m_FileName;        // folder + name; empty for a generated picture
    int m_Width = 0;               // of a generated picture
    int m_Height = 0;
    std::uint32_t m_FillColor = 0;  // 0xAARRGGBB
    bool m_Alpha = false;
};

// False (after the report) for a bad option. A generated picture's size defaults to the screen's.
bool ParseImageSpec(std::string_view text, QImageSpec& out);

// Makes pictures first .. end - 1 (first alone for end -1) from one picture text; returns the
// size of the picture made, (0, 0) without any change for a bad text.
std::pair<int, int> LoadCgFromSpec(int first, int end, std::string_view text, QCellControl& control);
