#pragma once
// The vocabulary of the script language: one row per command (its name, the signature of its
// arguments and who carries it out) and the operator precedences of expressions. The rows are
// listed once, beside the runner's handlers (script/runner/CommandRows.cpp); the compiler reads
// their signatures through g_CommandTable and the runner installs their handlers.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class QScriptRunner;

// "@" and the capitals X, Y, Z: (X-'A')*676 + (Y-'A')*26 + (Z-'A'), 0..17575.
constexpr std::int32_t kCommandCount = 17576;

constexpr std::int32_t CommandNumber(char x, char y, char z)
{
    return (x - 'A') * 676 + (y - 'A') * 26 + (z - 'A');
}

// Who carries a compiled command out.
enum class QCommandServer : std::uint8_t {
    Runner,        // the handler of the row
    CellAnimator,  // the animation programs of the layers' cell controls
    Declarations,  // the game core while it reads the variable declaration file
    None,          // nobody: the line compiles and is passed over
};

struct QCommandRow {
    // "@", the three capitals and the signature, as written in the list: "@LLD NS", "@CED ".
    std::string_view entry;
    // Set exactly for the commands that the runner carries out.
    void (QScriptRunner::*handler)() = nullptr;
    QCommandServer server = QCommandServer::Runner;

    constexpr std::int32_t Number() const { return CommandNumber(entry[1], entry[2], entry[3]); }
    // What follows the name; empty for a command without arguments.
    constexpr std::string_view Signature() const { return entry.size() > 5 ? entry.substr(4) : std::string_view(); }
};

// Every command once, in the order of the language's list.
std::span<const QCommandRow> CommandRows();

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
