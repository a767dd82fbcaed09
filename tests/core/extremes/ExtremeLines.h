#pragma once
// The values that every numeric position of a script line or a definition key gets (0, -1,
// the ends of an int and one past its top, written in decimal), and the lines that put them
// there: a command or a key written once as a template with ordinary values, then swept one
// position at a time and in all positions at once.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

const std::vector<std::string>& ExtremeValues();

// A command line as written, its arguments one text each. The argument "i" stands for a small
// number that changes from line to line (1 to 8), so the lines of one sweep reach different
// handles, counters and pictures and what one line set is still there when the frame draws.
struct QCommandTemplate {
    std::string command;  // "@ANC"
    std::vector<std::string> args;
};

// The signature letter of argument k of a command ("N", "S", "A", "n", "s", "a"), 0 beyond it.
char ArgumentLetter(std::string_view command, std::size_t k);

// The line with its "i" resolved.
std::string PlainLine(const QCommandTemplate& line, int& counter);
// The lines with value in each numeric position in turn, the others as written, then in all of
// them at once. Numeric positions: letters N and A whose text is a number (or "i"), and
// variable references with a subscript ("#v[2]"), whose subscript takes the value.
std::vector<std::string> SweepLines(const QCommandTemplate& line, const std::string& value, int& counter);

// A "#" key line of a definition file with ordinary values.
struct QKeyTemplate {
    std::string key;  // "#DIV"
    std::vector<std::string> values;
};

// One definition file of a sweep: its lines and what was changed, for the messages.
struct QDefinitionVariant {
    std::string what;
    std::vector<std::string> lines;
};

// "#KEY = a, b, c".
std::string KeyLine(const QKeyTemplate& key);
// The file (head, then the key lines, then tail) once per key line, position and value with
// that one value changed, and once per key line and value with all its values changed.
std::vector<QDefinitionVariant> SweepDefinition(const std::vector<std::string>& head,
                                                const std::vector<QKeyTemplate>& keys,
                                                const std::vector<std::string>& tail);
// The file with the ordinary values.
std::vector<std::string> PlainDefinition(const std::vector<std::string>& head, const std::vector<QKeyTemplate>& keys,
                                         const std::vector<std::string>& tail);
