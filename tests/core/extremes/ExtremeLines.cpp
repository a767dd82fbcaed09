/*
 * Builds the lines of the value sweep. A command template's arguments are classified by the
 * signature letters from g_CommandTable, and the numeric ones get each extreme value in turn and
 * then all at once. "i" placeholders resolve from a counter that callers pass by reference through
 * PlainLine and SweepLines, so successive lines get different small numbers. Definition files are
 * assembled as head, key lines and tail, and swept per key, position and value.
 */
#include "core/extremes/ExtremeLines.h"

#include <algorithm>

#include "script/compiler/QCommandTable.h"

namespace {

// "i" counts as a number because Resolve turns it into 1 to 8; one leading minus is allowed, but
// "-" alone or an empty text is not a number.
bool IsNumberText(std::string_view text)
{
    if (text == "i")
        return true;
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts forms like "#v[2]" or "$s[i]": a "#" or "$" start, a '[' somewhere and a final ']'.
bool IsSubscripted(std::string_view text)
{
    return text.size() > 2 && (text.front() == '#' || text.front() == '$') && text.find('[') != std::string_view::npos &&
           text.back() == ']';
}

// Where the value goes in argument k, if anywhere.
bool IsNumericPosition(const QCommandTemplate& line, std::size_t k)
{
    // Letter 0, past the signature or for an unknown command, falls through to false.
    const char letter = ArgumentLetter(line.command, k);
    const std::string& text = line.args[k];
    if (letter == 'N' || letter == 'A')
        return IsNumberText(text);
    if (letter == 'n' || letter == 'a' || letter == 's')
        return IsSubscripted(text);
    return false;
}

std::string WithValue(const std::string& text, const std::string& value)
{
    // Only the text up to the first '[' is kept, so "#v[2]" with "-1" becomes "#v[-1]".
    if (IsSubscripted(text))
        return text.substr(0, text.find('[') + 1) + value + "]";
    return value;
}

std::string Resolve(const std::string& text, int counter)
{
    // Counter 9 gives 1 + 9 % 8 = 2; counter 7 gives 8.
    if (text == "i")
        return std::to_string(1 + counter % 8);
    // Only a subscript of exactly "[i]" resolves; any other subscript stays as written.
    if (IsSubscripted(text) && text.substr(text.find('[')) == "[i]")
        return text.substr(0, text.find('[') + 1) + std::to_string(1 + counter % 8) + "]";
    return text;
}

std::string Join(const std::string& command, const std::vector<std::string>& args)
{
    // The space follows the command even with no arguments, giving "@ANC ".
    std::string line = command + " ";
    for (std::size_t k = 0; k < args.size(); ++k)
        line += (k ? ", " : "") + args[k];
    return line;
}

} // namespace

const std::vector<std::string>& ExtremeValues()
{
    static const std::vector<std::string> values{"0", "-1", "-2147483648", "2147483647", "2147483648"};
    return values;
}

char ArgumentLetter(std::string_view command, std::size_t k)
{
    // Only four-character commands are looked up, and their characters 1 to 3 form the command
    // number.
    if (command.size() != 4)
        return 0;
    const std::string_view signature = g_CommandTable.Signature(CommandNumber(command[1], command[2], command[3]));
    if (signature.empty() || signature == "-")
        return 0;
    // A blank-led signature holds one letter per argument from its second character on; a
    // blank-less one is one letter and '.'. A final '.' repeats the last letter.
    const std::string_view letters = signature.front() == ' ' ? signature.substr(1) : signature;
    // " NS." gives count 2, so k = 5 returns 'S'; "N." gives 'N' for every k.
    const bool repeats = letters.back() == '.';
    const std::size_t count = letters.size() - (repeats ? 1 : 0);
    if (k < count)
        return letters[k];
    return repeats && count > 0 ? letters[count - 1] : 0;
}

std::string PlainLine(const QCommandTemplate& line, int& counter)
{
    std::vector<std::string> args;
    for (const std::string& arg : line.args)
        args.push_back(Resolve(arg, counter));
    // The counter advances once per line, whether or not the line holds an "i".
    ++counter;
    return Join(line.command, args);
}

std::vector<std::string> SweepLines(const QCommandTemplate& line, const std::string& value, int& counter)
{
    std::vector<std::size_t> positions;
    for (std::size_t k = 0; k < line.args.size(); ++k)
        if (IsNumericPosition(line, k))
            positions.push_back(k);
    std::vector<std::string> lines;
    // Each added line reads the counter at its own call, so unswept "i" arguments differ between
    // the lines of one sweep.
    auto add = [&](const std::vector<std::size_t>& swept) {
        std::vector<std::string> args;
        for (std::size_t k = 0; k < line.args.size(); ++k)
            args.push_back(std::find(swept.begin(), swept.end(), k) != swept.end() ? WithValue(line.args[k], value)
                                                                                 : Resolve(line.args[k], counter));
        ++counter;
        lines.push_back(Join(line.command, args));
    };
    for (std::size_t k : positions)
        add({k});
    // Two numeric positions give three lines; one gives one line; none gives no lines.
    if (positions.size() > 1)
        add(positions);
    return lines;
}

std::string KeyLine(const QKeyTemplate& key)
{
    std::string line = key.key + " = ";
    for (std::size_t k = 0; k < key.values.size(); ++k)
        line += (k ? ", " : "") + key.values[k];
    return line;
}

std::vector<std::string> PlainDefinition(const std::vector<std::string>& head, const std::vector<QKeyTemplate>& keys,
                                         const std::vector<std::string>& tail)
{
    std::vector<std::string> lines = head;
    for (const QKeyTemplate& key : keys)
        lines.push_back(KeyLine(key));
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

std::vector<QDefinitionVariant> SweepDefinition(const std::vector<std::string>& head,
                                                const std::vector<QKeyTemplate>& keys,
                                                const std::vector<std::string>& tail)
{
    std::vector<QDefinitionVariant> variants;
    for (std::size_t line = 0; line < keys.size(); ++line) {
        const QKeyTemplate& key = keys[line];
        for (const std::string& value : ExtremeValues()) {
            auto add = [&](const std::string& what, auto change) {
                // A full copy of the keys, so each variant changes one key line and the template
                // stays ordinary.
                std::vector<QKeyTemplate> changed = keys;
                change(changed[line].values);
                // The label reads like "#DIV value 2 = -1" or "#DIV every value = 0".
                variants.push_back({key.key + " " + what + " = " + value, PlainDefinition(head, changed, tail)});
            };
            for (std::size_t k = 0; k < key.values.size(); ++k)
                add("value " + std::to_string(k + 1), [&](std::vector<std::string>& values) { values[k] = value; });
            if (key.values.size() > 1)
                add("every value", [&](std::vector<std::string>& values) { std::fill(values.begin(), values.end(), value); });
        }
    }
    return variants;
}
