// The script commands of the signature table, each with every extreme value in each numeric
// position, in families of commands that act on the same things.
#include <algorithm>

#include "core/extremes/ExtremeFiles.h"
#include "core/extremes/ExtremeGames.h"

namespace {

const std::string kMax = "2147483647";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string GameFile(const std::string& name) { return Quoted("G\\" + name); }

// Whether a layer content of the kind acts on the command (the others ignore it).
bool Takes(const std::string& kind, const std::string& command)
{
    const std::string family = command.substr(1, 1);
    if (family == "A")
        return kind == "qan" || kind == "qmb";
    if (family == "B")
        return kind == "qbt" || kind == "qcm";
    if (family == "T")
        return kind == "qst" || kind == "qtx";
    if (family == "N")
        return kind == "qct";
    if (family == "P")
        return kind == "qpb";
    return true;
}

} // namespace

CFamilyWriter::CFamilyWriter(std::string name, std::vector<std::string> setup)
    : m_Name(std::move(name)), m_Setup(std::move(setup))
{
}

void CFamilyWriter::StallsOn(std::function<bool(const std::string&)> stalls, std::vector<std::string> follow)
{
    m_Stalls = std::move(stalls);
    m_Follow = std::move(follow);
}

void CFamilyWriter::Add(std::string line)
{
    std::string label;
    for (std::size_t at = line.find("\"@\""); at != std::string::npos; at = line.find("\"@\"")) {
        if (label.empty()) {
            // ":" and three letters.
            const int n = m_Labels++;
            label = std::string(":") + static_cast<char>('a' + n / 676 % 26) + static_cast<char>('a' + n / 26 % 26) +
                    static_cast<char>('a' + n % 26);
        }
        line.replace(at, 3, Quoted(label));
    }
    if (m_Stalls && m_Stalls(line)) {
        std::vector<std::string> lines{line};
        lines.insert(lines.end(), m_Follow.begin(), m_Follow.end());
        m_StallLines.push_back(lines);
    } else {
        m_Lines.push_back(line);
    }
    if (!label.empty())
        m_Lines.push_back(label);
}

void CFamilyWriter::Plain(const QCommandTemplate& line) { Add(PlainLine(line, m_Counter)); }

void CFamilyWriter::Sweep(const QCommandTemplate& line, const std::string& value)
{
    for (const std::string& swept : SweepLines(line, value, m_Counter))
        Add(swept);
}

void CFamilyWriter::Frames(int ms) { m_Lines.push_back("@CWT " + std::to_string(ms)); }

std::vector<CExtremeGame> CFamilyWriter::Games(const std::vector<std::pair<std::string, std::string>>& files,
                                               const std::vector<std::string>& project,
                                               const std::vector<std::string>& settings)
{
    std::vector<CExtremeGame> games;
    CExtremeGame game;
    game.name = m_Name;
    game.files = files;
    game.project = project;
    game.settings = settings;
    game.script = m_Setup;
    game.script.insert(game.script.end(), m_Lines.begin(), m_Lines.end());
    game.script.push_back("@CED");
    games.push_back(game);
    for (const std::vector<std::string>& lines : m_StallLines) {
        CExtremeGame stall = game;
        stall.name = m_Name + ": " + lines.front();
        stall.script = m_Setup;
        stall.script.insert(stall.script.end(), lines.begin(), lines.end());
        stall.project.clear();
        stall.stalls = true;
        stall.frames = 10;
        games.push_back(stall);
    }
    return games;
}

namespace {

// Waits, jumps, variables, sub-routines, the block game's hand-over, the caption, the save
// texts, the cursor and the debug aids (debug output on, so those act).
std::vector<CExtremeGame> ControlGames()
{
    CFamilyWriter w("control, variables and sub-routines",
                    {"@CDF #v[9], #w[9], $s[9], #d[9]", "@CSA #v[0], 9, 1, 1", "@CSA #w[0], 9, 2, 1"});
    w.StallsOn([](const std::string& line) { return line == "@CWT " + kMax; });
    const std::vector<QCommandTemplate> lines{
        {"@CFM", {"i", "\"x\"", "i"}},
        {"@CDF", {"#d[i]"}},
        {"@CSA", {"#v[i]", "i", "i", "i"}},
        {"@CSS", {"#w[i]", "i", "i", "i"}},
        {"@CIF", {"i", "\"@\""}},
        {"@CJC", {"i", "\"@\"", "\"@\"", "\"@\""}},
        {"@CJS", {"i", "\"@\"", "\"@\"", "\"@\""}},
        {"@CWT", {"i"}},
        {"@CCT", {"i"}},
        {"@CLS", {"#v[i]"}},
        {"@FRD", {"#v[i]", "i"}},
        {"@CIP", {"i", "\"x\""}},
        {"@CIR", {"#v[i]"}},
        {"@CSM", {"\"a\"", "\"b\"", "i"}},
        {"@SBC", {GameFile("sub.qsn"), "\":S\"", "i", "i", "\"s\""}},
        {"@SBG", {"#v[i]", "#w[i]"}},
        {"@SBC", {GameFile("sub.qsn"), "\":T\"", "i"}},
        {"@SBG", {"$s[i]", "#w[i]"}},
        {"@SBA", {"#v[i]", "$s[i]"}},
        {"@SBR", {"i", "\"x\""}},
        {"@EOP", {"i", "\"x\"", "#v[i]"}},
        {"@MNF", {"i"}},
    };
    const std::vector<QCommandTemplate> plain{
        {"@CJP", {"\"@\""}}, {"@CCW", {}}, {"@CWC", {"\"caption\""}}, {"@CIT", {GameFile("end.qsn")}},
        {"@CIE", {}},        {"@CSJ", {"\"@\""}}, {"@CSD", {}},       {"@CSJ", {"\"@\""}},
        {"@CSE", {}},        {"@MCL", {GameFile("none.cur")}}, {"@MCH", {}}, {"@MCS", {}},
        {"@EBP", {}},
    };
    for (const QCommandTemplate& line : plain)
        w.Plain(line);
    for (const std::string& value : ExtremeValues()) {
        for (const QCommandTemplate& line : lines)
            w.Sweep(line, value);
        w.Frames(60);
    }
    // Declarations of the project file, whose subscripts are element counts. 2147483647 makes
    // the most elements a declaration makes, as "@CDF" above does with it: saved with the game's
    // variables at the end, it would cost the sweep seconds.
    std::vector<std::string> project;
    int n = 0;
    for (const std::string& value : ExtremeValues())
        for (const char* command : {"@CDW", "@CDG"})
            if (value != kMax)
                project.push_back(std::string(command) + " #" + static_cast<char>('a' + n++) + "[" + value + "]");
    return w.Games(OrdinaryFiles(), project, {"Debug.ShowWarning=1"});
}

// Layers: loads, positions, discards, transitions of every kind of method at every speed, the
// layer effects of every kind, the CG motion and the hide list.
std::vector<CExtremeGame> LayerGames()
{
    const std::string picture = GameFile("p.bmp");
    const std::string update = "@LLD 1, " + picture;
    CFamilyWriter w("layers, transitions, layer effects and CG motion", {"@LLD 0, " + picture, "@LUD"});
    // A motion segment of 2147483647 ms plays for weeks: its own game, with the update that
    // starts it and a second segment after it.
    w.StallsOn(
        [](const std::string& line) {
            // "@LPA mode, time, ...": the time is the text between the first two commas.
            const std::size_t first = line.find(", ");
            return line.rfind("@LPA ", 0) == 0 && line.compare(first, kMax.size() + 4, ", " + kMax + ", ") == 0;
        },
        {"@LPA 1, 40, 0, 0, 16, 16, 0, 0, 8, 8, 0", "@LUD"});
    const std::vector<std::string> effects[] = {
        {},
        {"10", "10", "600", "400"},
        {"64", "32", "255", "0", "0"},
        {"10", "10", "0", "0", "255"},
        {"10", "10", "0", "0", "0"},
        {"10", "10", "0", "0", "0"},
        {"200", "255", "255", "255"},
        {"50", "100", "255", "255", "255"},
    };
    for (const std::string& value : ExtremeValues()) {
        w.Sweep({"@LCL", {"i"}}, value);
        w.Sweep({"@LLP", {"i", "i", "i", picture}}, value);
        w.Sweep({"@LLD", {"i", picture}}, value);
        w.Line("@LUD");
        // Every kind of transition: routines, slides, covers, tiled page turns and rules.
        for (const char* method : {"1", "46", "72", "100", "102", "104", "106", "108", "110", "112", "114", "200", "201"}) {
            int counter = 0;
            for (const std::string& line : SweepLines({"@LUT", {method, "16"}}, value, counter)) {
                w.Line(line);
                w.Line(update);
                w.Line("@LUD");
            }
        }
        w.Line("@LUT 0, 0");
        for (int kind = 1; kind <= 7; ++kind) {
            std::vector<std::string> args{"i", std::to_string(kind), "100", "100", "200"};
            args.insert(args.end(), effects[kind].begin(), effects[kind].end());
            w.Sweep({"@LFA", args}, value);
            w.Line("@LFS");
            w.Frames(100);
            w.Line("@LFE");
            w.Frames(60);
        }
        w.Line("@LPG " + picture);
        w.Sweep({"@LPA", {"i", "40", "0", "0", "16", "16", "i", "i", "8", "8", "i"}}, value);
        w.Line("@LUD");
        w.Sweep({"@LSH", {"i", "i", "i"}}, value);
        w.Line("@MNF 24");
        w.Line("@LCA");
        w.Frames(60);
    }
    return w.Games(OrdinaryFiles(), {"$GUR = \"G\\r.bmp\"", "#GUD = 200, 0, 32", "#GUD = 201, 0, 0"});
}

// Dialogs and button dialogs, at every place and with every transition speed; the cancel
// input closes them.
std::vector<CExtremeGame> DialogGames()
{
    CFamilyWriter w("dialogs", {});
    for (const std::string& value : ExtremeValues()) {
        w.Sweep({"@LDT", {"46", "i"}}, value);
        for (const std::string& file : {std::string("\":TWO.qdg\""), GameFile("o.qdg")})
            w.Sweep({"@LDG", {"i", "i", file, "\"q?y?n?\""}}, value);
        w.Sweep({"@LDB", {"i", "i", GameFile("o.qbt"), "2", "i"}}, value);
        w.Line("@LDT 0, 0");
    }
    return w.Games(OrdinaryFiles());
}

// The commands of the layer contents (animations, buttons, strings, counters, bars), one game
// per kind of content on layer 1 (a motion-blur layer asked for draw number 2147483647 makes
// trails up to the handles' limit, which every later frame of its game replays).
std::vector<CExtremeGame> ContentGames()
{
    std::vector<CExtremeGame> games;
    for (const std::string& kind : LayerKinds()) {
        CFamilyWriter w("layer contents of ." + kind, {"@CDF #v[9]", "@LLD 1, " + GameFile("o." + kind), "@LUD"});
        // The motion blur's trails for 2147483647 come last, so few frames replay them.
        std::vector<std::string> values = ExtremeValues();
        if (kind == "qmb")
            std::rotate(values.begin() + 3, values.begin() + 4, values.end());
        for (const std::string& value : values) {
            const std::vector<QCommandTemplate> lines{
                {"@ANS", {"1", "i"}},
                {"@AND", {"1", "i"}},
                {"@PBH", {"1", "i"}},
                {"@NSH", {"1", "i"}},
                {"@NCH", {"1", "i"}},
                {"@NDD", {"1"}},
                {"@ANC", {"1", "i", "i", "i", "i"}},
                {"@ANB", {"1", "i", "i", "i", "i", "2", "50", "1", "1"}},
                {"@ANL", {"1", "i", "i", "i"}},
                {"@ANP", {"1", "i"}},
                {"@ANV", {"1", "i", "#v[i]"}},
                {"@BCO", {"1", "i", "1"}},
                {"@BCE", {"1", "i", "1"}},
                {"@BCH", {"1", "i", "0"}},
                {"@BCR", {"1", "i", "1"}},
                {"@BCP", {"1", "i", "i"}},
                {"@TCT", {"1", "i", "\"xy\""}},
                {"@TCP", {"1", "i", "i", "i"}},
                {"@TCV", {"1", "i", "1"}},
                {"@NSV", {"1", "i", "i"}},
                {"@NCC", {"1", "i", "1", "i", "i"}},
                {"@NCV", {"1", "i", "i"}},
                {"@NDS", {"1", "1", "i", "i", "i"}},
                {"@NDM", {"1", "i", "i", "i"}},
                {"@PBV", {"1", "1", "i"}},
                {"@PBS", {"1", "1", "i", "i"}},
                {"@NSS", {"1", "i"}},
                {"@NCS", {"1", "i"}},
            };
            for (const QCommandTemplate& line : lines)
                if (Takes(kind, line.command))
                    w.Sweep(line, value);
            if (kind == "qst" || kind == "qtx")
                w.Line("@TUD");
            if (kind == "qtx")
                w.Line("abc#");
            // The button wait; cancel (or a chosen button) ends it.
            if (kind == "qbt" || kind == "qcm")
                w.Line("@BSW");
            w.Frames(60);
        }
        for (CExtremeGame& game : w.Games(OrdinaryFiles()))
            games.push_back(std::move(game));
    }
    return games;
}

// Files, data, the user settings, movies and sound.
std::vector<CExtremeGame> SoundAndFileGames()
{
    CFamilyWriter w("files, data, settings, movies and sound",
                    {"@CDF #v[9], #w[9], $s[9]", "@SEL " + GameFile("o.qse"), "@SMD " + GameFile("s.wav"),
                     "@SVD " + GameFile("s.wav")});
    w.StallsOn([](const std::string& line) { return line == "@SMY " + kMax || line == "@SVY " + kMax; });
    const std::vector<QCommandTemplate> plain{
        {"@SML", {GameFile("s.wav")}}, {"@SMP", {}}, {"@SME", {}}, {"@SMS", {}}, {"@SVL", {GameFile("s.wav")}},
        {"@SVP", {}},                  {"@SVE", {}}, {"@SVS", {}}, {"@FWS", {"\"k\"", "\"x\""}},
        {"@FRS", {"\"k\"", "$s[i]"}},
    };
    for (const QCommandTemplate& line : plain)
        w.Plain(line);
    const std::vector<QCommandTemplate> lines{
        {"@FDF", {GameFile("o.qar"), "i"}},
        {"@FDN", {"#v[i]", "#w[i]"}},
        {"@FDF", {GameFile("o.qar"), "i"}},
        {"@FDN", {"$s[i]"}},
        {"@FRA", {GameFile("o.qar"), "#v[i]"}},
        {"@FWN", {"\"k\"", "i"}},
        {"@FRN", {"\"k\"", "#v[i]"}},
        {"@MVP", {GameFile("none.mpg"), "i", "i"}},
        {"@SMD", {GameFile("s.wav")}},
        {"@SMF", {"i"}},
        {"@SMD", {GameFile("s.wav")}},
        {"@SMW", {"i"}},
        {"@SMY", {"i"}},
        {"@SMI", {"#v[i]"}},
        {"@SVD", {GameFile("s.wav")}},
        {"@SVF", {"i"}},
        {"@SVD", {GameFile("s.wav")}},
        {"@SVW", {"i"}},
        {"@SVY", {"i"}},
        {"@SVI", {"#v[i]"}},
        {"@SVN", {"i", "i", "i"}},
        {"@SEP", {"i"}},
        {"@SEE", {"i"}},
        {"@SES", {"i"}},
        {"@SEF", {"i", "i"}},
    };
    for (const std::string& value : ExtremeValues()) {
        for (const QCommandTemplate& line : lines)
            w.Sweep(line, value);
        w.Frames(60);
    }
    return w.Games(OrdinaryFiles(), {"$GIV = \"s\", \"t\", \"u\""});
}

} // namespace

std::vector<CExtremeGame> ScriptCommandGames()
{
    std::vector<CExtremeGame> games;
    for (auto family : {ControlGames, LayerGames, DialogGames, ContentGames, SoundAndFileGames}) {
        std::vector<CExtremeGame> more = family();
        games.insert(games.end(), more.begin(), more.end());
    }
    return games;
}
