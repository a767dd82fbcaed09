// The files read at start: the runtime's keys of Game.qls, the save/load page Game.qsv, the menu
// bar Game.qmn and the user settings, every value in each position of Game.qls (Game.qsv's keys
// all at that position at once; the menu's numbers and every setting at the value), in games
// that use what they set: rule transitions, the pages saved to and opened; and the image fonts
// of Game.qls, every key swept, used by a message.
#include "core/extremes/ExtremeFiles.h"
#include "core/extremes/ExtremeGames.h"

namespace {

// Every key of parts with the value at position (or at every position when position is -1).
std::vector<std::string> AtPosition(const QDefinitionParts& parts, int position, const std::string& value)
{
    std::vector<QKeyTemplate> keys = parts.keys;
    for (QKeyTemplate& key : keys)
        for (std::size_t k = 0; k < key.values.size(); ++k)
            if (position < 0 || static_cast<std::size_t>(position) == k)
                key.values[k] = value;
    return PlainDefinition(parts.head, keys, parts.tail);
}

const std::vector<std::string>& SettingKeys()
{
    static const std::vector<std::string> keys{
        "System.ScreenMode", "System.TextFontIsDefault", "System.TextSpeed",     "System.TextAutoWait",
        "System.CDUse",      "System.SaveLatest",        "System.MusicMaxVolume", "System.VoiceMaxVolume",
        "System.WindowPosX", "System.WindowPosY",        "Debug.SerializeLog",   "Debug.ShowWarning",
    };
    return keys;
}

CExtremeGame PageGame(int position, const std::string& value)
{
    CExtremeGame game;
    game.name = "Game.qls, Game.qsv and the settings, " +
                (position < 0 ? std::string("every value") : "value " + std::to_string(position + 1)) + " = " + value;
    game.files = OrdinaryFiles();
    game.files.emplace_back("Game.qsv", JoinLines(AtPosition(OrdinaryDefinition("qsv"), position, value)));
    // The menu bar's item numbers, one per item.
    game.files.emplace_back("Game.qmn", JoinLines({"$MNS = \"File\", \".Load\", \".Save\", \".End\"",
                                                   "#MNF = " + value + ", 12, " + value}));
    const QDefinitionParts project = OrdinaryDefinition("qls");
    game.project = position < 3 ? AtPosition(project, position, value) : PlainDefinition(project.head, project.keys, {});
    for (const std::string& key : SettingKeys())
        game.settings.push_back(key + "=" + value);
    // A page of text, a save point, the rule transitions (fast: a softness of a million rule
    // levels takes seconds at an ordinary speed) and rule fades, the load page (before any
    // slot on it could be loaded, which would start the script again from the save point), a
    // quick save through its confirmation and the save page (cancel closes them).
    game.script = {"@LLD 1, \"G\\o.qtx\"",
                   "@LUD",
                   "abc&",
                   "@CSM \"<SIZE=8>a\", \"b\", " + value,
                   "@LCA",
                   "@LUT 200, 65536",
                   "@LLD 2, \"G\\p.bmp\"",
                   "@LUD",
                   "@LUT 201, " + value,
                   "@LLD 3, \"G\\p.bmp\"",
                   "@LUD",
                   "@LFA 2, 6, 40, 40, 0, 200",
                   "@LFA 3, 6, 40, 40, 0, 201",
                   "@LFS",
                   "@CWT 40",
                   "@LFE",
                   "@CWT 40",
                   "@MNF 11",
                   "@MNF 14",
                   "@MNF 12",
                   "@CED"};
    return game;
}

// Every variant of the image-font keys as a font of one game, each used by a message.
CExtremeGame FontGame()
{
    CExtremeGame game;
    game.name = "image fonts";
    game.files = OrdinaryFiles();
    const QDefinitionParts parts = OrdinaryDefinition("qft");
    std::vector<QKeyTemplate> picture, own;
    for (const QKeyTemplate& key : parts.keys)
        (key.key.rfind("#FT", 0) == 0 || key.key == "#FSF" ? own : picture).push_back(key);
    std::vector<std::string> head = parts.head;
    for (const QKeyTemplate& key : picture)
        head.push_back(KeyLine(key));
    const std::vector<QDefinitionVariant> variants = SweepDefinition(head, own, parts.tail);
    std::string fonts = "$GFT = ";
    std::string text;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const std::string name = "f" + std::to_string(i) + ".qft";
        game.files.emplace_back(name, JoinLines(variants[i].lines));
        fonts += (i ? ", \"G\\" : "\"G\\") + name + "\"";
        text += "<FONT=" + std::to_string(2 + i) + ">abc";
        if (i % 10 == 9) {
            game.script.push_back(text + "#");
            text.clear();
        }
    }
    game.project = {fonts};
    game.script.insert(game.script.begin(), {"@LLD 1, \"G\\o.qtx\"", "@LUD"});
    if (!text.empty())
        game.script.push_back(text + "#");
    game.script.push_back("@CED");
    return game;
}

} // namespace

std::vector<CExtremeGame> StartFileGames()
{
    // Game.qls's keys have at most three values; Game.qsv's go on to twelve, and the page's
    // tests load it with each value in each of them.
    std::vector<CExtremeGame> games;
    for (const std::string& value : ExtremeValues())
        for (int position = -1; position < 3; ++position)
            games.push_back(PageGame(position, value));
    games.push_back(FontGame());
    return games;
}
