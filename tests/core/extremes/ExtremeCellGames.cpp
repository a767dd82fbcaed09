// The commands of the cell animations' programs, each with every extreme value in each
// numeric position: one program per line, run on its own draw handle from an ordinary base
// position and then from every extreme one.
#include "core/extremes/ExtremeFiles.h"
#include "core/extremes/ExtremeGames.h"

std::vector<CExtremeGame> CellAnimationGames()
{
    QDefinitionParts parts = OrdinaryDefinition("qan");
    parts.tail.clear();
    const std::vector<QCommandTemplate> lines{
        {"@ADR", {"i", "i", "i", "i"}}, {"@ADA", {"i", "i", "i", "5", "i"}}, {"@ADA", {"i", "i", "i", "9", "i"}},
        {"@ADB", {"i", "i"}},          {"@AER", {"i"}},                     {"@ACS", {"i"}},
        {"@AES", {"i", "i"}},          {"@CWT", {"i"}},                     {"@CFM", {"i", "\"x\""}},
        {"@CDF", {"#a[i]"}},           {"@CIF", {"i", "\"@\""}},
    };
    // Programs: the swept line, a wait and a loop; a queue taker; a jump and an end.
    std::vector<std::string> programs;
    int counter = 0;
    int number = 0;
    auto program = [&](const std::string& line) {
        // ':' a char: GCC 12 at -O2 warns falsely (-Wstringop-overflow) on a literal + a temporary.
        const std::string label = ':' + std::to_string(number++);
        std::string body = line;
        if (const std::size_t at = body.find("\"@\""); at != std::string::npos)
            body.replace(at, 3, "\"" + label + "\"");
        for (const std::string& text : {label, body, std::string("@CWT 20"), std::string("@ALP")})
            programs.push_back(text);
    };
    for (const std::string& value : ExtremeValues())
        for (const QCommandTemplate& line : lines)
            for (const std::string& swept : SweepLines(line, value, counter))
                program(swept);
    const int queueTaker = number;
    for (const std::string& text : {":" + std::to_string(number++), std::string("@CWT 20"), std::string("@CCP"),
                                    std::string("@ALP")})
        programs.push_back(text);
    const int jumper = number;
    for (const std::string& text : {":" + std::to_string(number++), std::string("@CJP \":0\"")})
        programs.push_back(text);
    programs.push_back(":" + std::to_string(number++));
    programs.push_back("@CED");
    parts.tail = programs;

    CExtremeGame game;
    game.name = "cell animation programs";
    game.files = OrdinaryFiles();
    game.files.emplace_back("x.qan", JoinLines(PlainDefinition(parts.head, parts.keys, parts.tail)));
    game.script = {"@LLD 1, \"G\\x.qan\"", "@LUD"};
    for (int n = 0; n < number; ++n)
        game.script.push_back("@ANC 1, " + std::to_string(n) + ", " + std::to_string(n) + ", 100, 100");
    // The queue taker changes to the queued animations, the last queued first.
    for (const std::string& value : ExtremeValues())
        game.script.push_back("@ANC 1, " + std::to_string(queueTaker) + ", " + value + ", 100, 100");
    game.script.push_back("@ANC 1, " + std::to_string(jumper) + ", " + std::to_string(jumper) + ", 100, 100");
    game.script.push_back("@CWT 100");
    for (const std::string& value : ExtremeValues()) {
        for (int n = 0; n < number; ++n) {
            game.script.push_back("@ANL 1, " + std::to_string(n) + ", " + value + ", " + value);
            game.script.push_back("@ANL 1, " + std::to_string(n) + ", 100, " + value);
        }
        game.script.push_back("@CWT 60");
    }
    game.script.push_back("@CED");
    return {game};
}
