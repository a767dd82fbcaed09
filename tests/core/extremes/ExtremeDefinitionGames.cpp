// Every "#" key of every definition kind with every extreme value in each position, one key
// line changed per file: the files are loaded into layers (dialogs opened, sound-effect and
// data files read) and shown, stepped and drawn with the ordinary commands of their kind.
#include <algorithm>

#include "core/extremes/ExtremeFiles.h"
#include "core/extremes/ExtremeGames.h"

namespace {

std::string GameFile(const std::string& name) { return "\"G\\" + name + "\""; }

// Keys that several kinds share are read by one reader for all of them, and swept with one
// kind: the picture keys with the animations (and with the progress bars, which add pictures
// of their own), the button keys with the buttons, the sound-effect keys with the sound-effect
// files. The other kinds sweep their own keys.
bool Sweeps(const std::string& kind, const std::string& key)
{
    static const std::vector<std::string> pictures{"#DIV", "#UNT", "#RNG", "#ALL", "#EFC", "#POS", "#SFT", "#ALN"};
    if (std::find(pictures.begin(), pictures.end(), key) != pictures.end())
        return kind == "qan" || kind == "qpb";
    if (key.rfind("#SE", 0) == 0)
        return kind == "qse";
    const bool buttonKey = key.rfind("#B", 0) == 0 && key != "#BFC" && key != "#BMS" && key != "#BMG" && key != "#BBP";
    if (buttonKey)
        return kind == "qbt" || (kind == "qdg" && key == "#BCP");
    return true;
}

std::vector<QDefinitionVariant> Variants(const std::string& kind)
{
    QDefinitionParts parts = OrdinaryDefinition(kind);
    std::vector<QKeyTemplate> fixed, swept;
    for (const QKeyTemplate& key : parts.keys)
        (Sweeps(kind, key.key) ? swept : fixed).push_back(key);
    // The fixed keys go before the swept ones: the head of every variant.
    std::vector<std::string> head = parts.head;
    for (const QKeyTemplate& key : fixed)
        head.push_back(KeyLine(key));
    return SweepDefinition(head, swept, parts.tail);
}

// What a script does with a layer of the kind once it is shown.
std::vector<std::string> Pokes(const std::string& kind, int layer)
{
    const std::string l = std::to_string(layer) + ", ";
    if (kind == "qan")
        return {"@ANC " + l + "0, 0, 20, 20", "@ANC " + l + "1, 1, 40, 20", "@ANC " + l + "2, 2, 60, 20",
                "@ANC " + l + "3, 7, 80, 20"};
    if (kind == "qmb")
        return {"@ANB " + l + "0, 0, 10, 10, 2, 50, 1, 1"};
    if (kind == "qbt")
        return {"@BCO " + l + "1, 1", "@BCP " + l + "2, 1", "@BCH " + l + "3, 0", "@BCE " + l + "4, 1"};
    if (kind == "qct")
        return {"@NCC " + l + "0, 0, 10, 10", "@NCV " + l + "0, 12345", "@NCS " + l + "0",
                "@NSS " + l + "-1",          "@NSV " + l + "0, 99",    "@NDS " + l + "1, 10, 50, 7",
                "@NDM " + l + "0, 10, 70"};
    if (kind == "qpb")
        return {"@PBS " + l + "0, 10, 10", "@PBV " + l + "0, 55", "@PBS " + l + "1, 10, 40", "@PBV " + l + "1, -20"};
    if (kind == "qst")
        return {"@TCT " + l + "0, \"xyz\"", "@TCP " + l + "1, 20, 20", "@TCV " + l + "2, 1"};
    return {};
}

// The variants of a kind that layers load, a hundred layers at a time.
CExtremeGame LayerKindGame(const std::string& kind)
{
    CExtremeGame game;
    game.name = "definition keys of ." + kind;
    game.files = OrdinaryFiles();
    const std::vector<QDefinitionVariant> variants = Variants(kind);
    constexpr int kBatch = 100;
    std::vector<std::string> pokes;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        // 'v' a char: GCC 12 at -O2 warns falsely (-Wstringop-overflow) on a literal + a temporary.
        const std::string name = 'v' + std::to_string(i) + "." + kind;
        game.files.emplace_back(name, JoinLines(variants[i].lines));
        const int layer = 1 + static_cast<int>(i % kBatch);
        game.script.push_back("; " + variants[i].what);
        game.script.push_back("@LLD " + std::to_string(layer) + ", " + GameFile(name));
        const std::vector<std::string> more = Pokes(kind, layer);
        pokes.insert(pokes.end(), more.begin(), more.end());
        if (layer == kBatch || i + 1 == variants.size()) {
            game.script.push_back("@LUD");
            game.script.insert(game.script.end(), pokes.begin(), pokes.end());
            game.script.push_back("@CWT 60");
            pokes.clear();
        }
    }
    game.script.push_back("@CED");
    return game;
}

// Message windows: every variant on layer 1 in turn, showing a page that goes on by itself.
CExtremeGame TextWindowGame()
{
    CExtremeGame game;
    game.name = "definition keys of .qtx, with a page shown";
    game.files = OrdinaryFiles();
    const std::vector<QDefinitionVariant> variants = Variants("qtx");
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const std::string& what = variants[i].what;
        const std::string name = 'v' + std::to_string(i) + ".qtx";
        game.files.emplace_back(name, JoinLines(variants[i].lines));
        game.script.push_back("; " + what);
        game.script.push_back("@LLD 1, " + GameFile(name));
        game.script.push_back("@LUD");
        game.script.push_back("abc\\de&");
    }
    game.script.push_back("@CED");
    return game;
}

// Dialogs: every variant of the dialog's own keys opened in turn; the arrows and decide choose,
// or cancel closes.
CExtremeGame DialogGame()
{
    CExtremeGame game;
    game.name = "definition keys of .qdg";
    game.files = OrdinaryFiles();
    const std::vector<QDefinitionVariant> variants = Variants("qdg");
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const std::string name = 'v' + std::to_string(i) + ".qdg";
        game.files.emplace_back(name, JoinLines(variants[i].lines));
        game.script.push_back("; " + variants[i].what);
        game.script.push_back("@LDG 10, 10, " + GameFile(name) + ", \"q?y?n?\"");
    }
    game.script.push_back("@CED");
    return game;
}

// Sound-effect files loaded by the game's player and played; data files read into variables.
CExtremeGame SoundEffectAndDataGame()
{
    CExtremeGame game;
    game.name = "definition keys of .qse and data files";
    game.files = OrdinaryFiles();
    game.script.push_back("@CDF #v[9], $s[9]");
    const std::vector<QDefinitionVariant> effects = Variants("qse");
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const std::string name = "v" + std::to_string(i) + ".qse";
        game.files.emplace_back(name, JoinLines(effects[i].lines));
        game.script.push_back("; " + effects[i].what);
        game.script.push_back("@SEL " + GameFile(name));
        for (const char* line : {"@SEP 0", "@SEP 1", "@SEP 1", "@SEE 0", "@SES 0", "@SEF 1, 100", "@CWT 20"})
            game.script.push_back(line);
    }
    const std::vector<QDefinitionVariant> data = Variants("qar");
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::string name = 'v' + std::to_string(i) + ".qar";
        game.files.emplace_back(name, JoinLines(data[i].lines));
        game.script.push_back("; " + data[i].what);
        for (int array = 0; array < 10; ++array) {
            game.script.push_back("@FDF " + GameFile(name) + ", " + std::to_string(array));
            game.script.emplace_back(array < 5 ? "@FDN #v[0], #v[1], #v[2]" : "@FDN $s[0], $s[1]");
        }
        game.script.push_back("@FRA " + GameFile(name) + ", #v[0]");
        game.script.push_back("@CSA #v[3], 3, #v[0], #v[1]");
    }
    game.script.push_back("@CED");
    return game;
}

} // namespace

std::vector<CExtremeGame> DefinitionKeyGames()
{
    std::vector<CExtremeGame> games;
    for (const std::string& kind : LayerKinds())
        if (kind != "qmb" && kind != "qtx")  // pictures and programs only; windows show a page
            games.push_back(LayerKindGame(kind));
    games.push_back(TextWindowGame());
    games.push_back(DialogGame());
    games.push_back(SoundEffectAndDataGame());
    return games;
}
