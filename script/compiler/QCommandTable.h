#pragma once
// The vocabulary of the script language: the argument signature of every
// command and the operator precedences of expressions.
#include <array>
#include <cstdint>
#include <string_view>

// "@" and the capitals X, Y, Z: (X-'A')*676 + (Y-'A')*26 + (Z-'A'), 0..17575.
constexpr std::int32_t kCommandCount = 17576;

constexpr std::int32_t CommandNumber(char x, char y, char z)
{
    return (x - 'A') * 676 + (y - 'A') * 26 + (z - 'A');
}

class QCommandTable {
public:
    QCommandTable();

    // "-" for no such command, "" for a command without arguments, else the
    // signature (a blank and one letter per argument, '.' repeating the last;
    // or a letter and '.' for the four commands that may stand alone).
    std::array<std::array<char, 16>, kCommandCount> m_Signatures{};
    // By operator character; a lower number binds tighter, 0 for none.
    std::array<std::uint8_t, 128> m_Precedence{};

    std::string_view Signature(std::int32_t id) const { return m_Signatures[static_cast<std::size_t>(id)].data(); }
    int Precedence(char op) const
    {
        const auto c = static_cast<unsigned char>(op);
        return c < 128 ? m_Precedence[c] : 0;
    }
};

extern const QCommandTable g_CommandTable;
