/*
 * Supplies the ordinary pieces the extreme games are built from. For each definition kind a
 * QDefinitionParts is made: head holds lines that stay fixed, keys holds the numeric '#' keys that
 * the definition sweeps may vary, and tail holds animation program lines. OrdinaryDefinition
 * composes each kind from shared adders, so the picture, animation, sound-effect and button keys
 * recur across kinds; the definition games choose one kind to sweep each shared key. OrdinaryFiles
 * bundles the pictures and sound those definitions name, one plain definition per listed kind, and
 * two scripts.
 */
#include "core/extremes/ExtremeFiles.h"
#include "core/extremes/ExtremePlay.h"

#include <cstdint>

#include "support/Bmp24.h"
#include "support/SoundFiles.h"

namespace {

// Pictures 0-10 of every kind that has pictures: cells cut from a file and from a generated
// picture, one rectangle, a whole picture and an effect cell, with offsets.
void AddPictures(QDefinitionParts& parts)
{
    // The head line is a string key, so sweeps never vary it; it names p.bmp from OrdinaryFiles
    // plus two generated pictures, which the numbered keys below cut up.
    parts.head.push_back("$CGF = \"p.bmp\", \"<16*16:FF0000>\", \"<16*16:00FF00:128>\"");
    const std::vector<QKeyTemplate> keys{
        {"#DIV", {"0", "0", "0", "0", "8", "8", "2", "2"}},
        {"#UNT", {"4", "1", "2", "2"}},
        {"#RNG", {"8", "0", "2", "2", "10", "10"}},
        {"#ALL", {"9", "2"}},
        {"#EFC", {"10", "8", "8", "4", "2", "10", "20", "30"}},
        {"#POS", {"1", "2", "3"}},
        {"#SFT", {"2", "2", "1", "1"}},
        {"#ALN", {"4", "4", "1", "2", "5", "5"}},
    };
    // Appended to keys rather than head, so these lines can be swept; the definition sweeps vary
    // them only in qan and qpb, and every other kind gets them as fixed head lines.
    parts.keys.insert(parts.keys.end(), keys.begin(), keys.end());
}

// Animations 0-3 (two pictures, a placed and faded picture in a loop, values, a taker of the
// queue); the others show their picture. Only animation 1 loops: as the pressed look of a
// button a loop holds the press (and the page or dialog) for good.
void AddAnimations(QDefinitionParts& parts)
{
    // Labels ':0' to ':3' start the four programs. Only ':1' ends in @ALP; the others end in @CED,
    // or in @CCP followed by @CED.
    const std::vector<std::string> lines{
        ":0",        "@ADR 0, 0, 0, 20", "@ADR 1, 0, 0, 20", "@CED",    ":1",       "@ADA 2, 4, 4, 5, 20",
        "@ADB 128, 20", "@AER 20",       "@ALP",             ":2",      "@ACS 5",   "@AES 1, 2",
        "@ADR 3, 1, 1", "@CED",          ":3",               "@CWT 20", "@CCP",     "@CED",
    };
    // Goes into tail, which the key sweeps pass through unchanged; the cell animation game clears
    // tail and writes programs of its own.
    parts.tail.insert(parts.tail.end(), lines.begin(), lines.end());
}

void AddSoundEffects(QDefinitionParts& parts)
{
    // Both entries name the s.wav written by OrdinaryFiles.
    parts.head.push_back("$SEF = \"s.wav\", \"s.wav\"");
    const std::vector<QKeyTemplate> keys{
        {"#SEE", {"0"}},      {"#SES", {"0", "2"}}, {"#SEM", {"1", "2"}}, {"#SET", {"0", "100"}},
        {"#SEP", {"1"}},      {"#SEG", {"0", "1"}}, {"#SEG", {"1", "1"}},
    };
    // The definition sweeps vary these '#SE' keys only in the qse kind.
    parts.keys.insert(parts.keys.end(), keys.begin(), keys.end());
}

// Buttons 1-4 (push, switch, two radio buttons of one group) with every button key.
void AddButtonKeys(QDefinitionParts& parts, int first)
{
    // Button numbers are consecutive from first: qbt passes 1 (buttons 1 to 4) and qtx passes 3
    // (buttons 3 to 6), so the heading's 1 to 4 holds only for qbt.
    const std::string a = std::to_string(first), b = std::to_string(first + 1), c = std::to_string(first + 2),
                      d = std::to_string(first + 3);
    // Radio group and neighbour lists use -1 where a slot is empty; the two #BNF lines run the
    // same buttons once forward and once shifted.
    const std::vector<QKeyTemplate> keys{
        {"#BPS", {a, "10", "10"}},
        {"#BPS", {b, "40", "10"}},
        {"#BPS", {c, "70", "10"}},
        {"#BPS", {d, "100", "10"}},
        {"#BAB", {a, "16", "16"}},
        {"#BAG", {b, "0"}},
        {"#BAR", {c, "1"}},
        {"#BNP", {a, "0", "1", "2", "3"}},
        {"#BSP", {c, "0", "1", "2", "3", "4", "5", "6"}},
        {"#BNS", {a, "0", "1"}},
        {"#BSS", {c, "0", "1", "0", "1"}},
        {"#BDO", {c}},
        {"#BDD", {d}},
        {"#BDH", {d}},
        {"#BDR", {b}},
        {"#BTR", {a, "1"}},
        {"#BNF", {a, b, c, d, "-1"}},
        {"#BNF", {"-1", a, b, c, d}},
        {"#BNE", {b, a, c, d, a, "-1", "-1", "-1", "-1"}},
        {"#BDM", {a, "4", "4"}},
        {"#BCP", {"0"}},
        {"#BOP", {"1"}},
    };
    // The definition sweeps vary these keys in qbt only, except #BCP, which is also swept in qdg.
    parts.keys.insert(parts.keys.end(), keys.begin(), keys.end());
}

// The keys a text window and a dialog share (their #TFC differs).
void AddWindowKeys(QDefinitionParts& parts)
{
    // The $ lines go to head, shared by every variant of a window definition.
    parts.head.push_back("$STT = \"abc\", \"de\"");
    parts.head.push_back("$TDF = \"<SIZE=12>\"");
    parts.head.push_back("$THC = \"FFDEAD\"");
    // Buttons 100, 101 and 10 are the window's own, separate from the 3 to 6 that AddButtonKeys
    // adds for qtx.
    const std::vector<QKeyTemplate> keys{
        {"#STP", {"0", "5", "5"}},
        {"#STH", {"1"}},
        {"#TXA", {"10", "10", "300", "100"}},
        {"#TBP", {"0", "0", "0", "0"}},
        {"#TBP", {"3", "1", "20", "20"}},
        {"#TIF", {"200", "100"}},
        {"#TIM", {"8", "16"}},
        {"#TIP", {"1", "0"}},
        {"#BNP", {"100", "-1", "-1", "2", "2"}},
        {"#BNP", {"101", "-1", "-1", "2", "2"}},
        {"#BTR", {"100", "2"}},
        {"#BTR", {"101", "2"}},
        {"#BDM", {"100", "4", "4"}},
        {"#BPS", {"10", "280", "5"}},
        {"#BAB", {"10", "16", "16"}},
        {"#BNP", {"10", "0", "1", "2", "3"}},
    };
    parts.keys.insert(parts.keys.end(), keys.begin(), keys.end());
}

// Writes w.bmp, the first picture that the qcm $CMG line names.
std::string RegionPicture()
{
    // Background, a red left half and a blue right half below it.
    std::vector<std::uint32_t> pixels(16 * 16, 0);
    // Rows 0 to 3 keep the zero background. For example, (3,5) at index 83 is red and (9,4) at
    // index 73 is blue.
    for (int y = 4; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[static_cast<std::size_t>(y * 16 + x)] = x < 8 ? 0xFF0000 : 0x0000FF;
    return MakeBmp24(16, 16, pixels);
}

std::string RulePicture()
{
    // Zero-filled like RegionPicture, though the loop below overwrites every pixel.
    std::vector<std::uint32_t> pixels(16 * 16);
    // Pixel i gets i in each of its three low bytes: i = 0 is 0x000000, i = 255 is 0xFFFFFF, so
    // the ramp rises row by row.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i) * 0x010101;
    return MakeBmp24(16, 16, pixels);
}

} // namespace

// Returns empty parts for any kind not listed below.
QDefinitionParts OrdinaryDefinition(const std::string& kind)
{
    QDefinitionParts parts;
    // qmb is built exactly like qan.
    if (kind == "qan" || kind == "qmb") {
        AddPictures(parts);
        AddAnimations(parts);
    } else if (kind == "qbt") {
        AddPictures(parts);
        // #BFC, #BMS, #BMG and #BBP are excluded from the shared button keys and only qbt adds
        // them, so the sweeps vary them with qbt.
        parts.keys.insert(parts.keys.end(), {{"#BFC", {"1"}},
                                             {"#BFC", {"2"}},
                                             {"#BFC", {"-1"}},
                                             {"#BFC", {"3"}},
                                             {"#BFC", {"4"}},
                                             {"#BMS", {"2"}},
                                             {"#BMG", {"3", "1"}},
                                             {"#BMG", {"4", "1"}},
                                             {"#BBP", {"2", "0", "50", "50"}}});
        AddButtonKeys(parts, 1);
        AddSoundEffects(parts);
        AddAnimations(parts);
    } else if (kind == "qcm") {
        // Names w.bmp and p.bmp from OrdinaryFiles.
        parts.head.push_back("$CMG = \"w.bmp\", \"p.bmp\"");
        parts.keys.insert(parts.keys.end(), {{"#CMO", {"2", "2", "0", "1", "1"}}, {"#CMC", {"0"}}});
        AddSoundEffects(parts);
        AddAnimations(parts);
    } else if (kind == "qct") {
        AddPictures(parts);
        parts.head.push_back("$NMF = \"D0M\", \"I3D2MC\"");
        // The -1 values sit in key lines, so the sweeps can replace them like any other number.
        parts.keys.insert(parts.keys.end(), {{"#NMD", {"0", "8", "0", "7", "0", "-1", "-1"}},
                                             {"#NMD", {"1", "8", "2", "5", "0", "9", "10"}},
                                             {"#NMM", {"0", "1", "2", "3", "4", "5", "6"}},
                                             {"#NMM", {"1", "1", "2", "3", "4", "5", "6"}},
                                             {"#NMX", {"0", "1", "0", "10", "20"}},
                                             {"#NMX", {"1", "0", "6", "5", "0"}},
                                             {"#NMC", {"0", "10", "10", "1"}},
                                             {"#NMC", {"1", "10", "30", "1"}}});
        AddAnimations(parts);
    } else if (kind == "qpb") {
        AddPictures(parts);
        parts.keys.insert(parts.keys.end(), {{"#PBD", {"0", "1", "100", "0", "10", "1", "0", "0", "16", "0"}},
                                             {"#PBD", {"2", "3", "50", "-50", "5", "0", "0", "0", "0", "16"}},
                                             {"#PBA", {"0", "0", "0", "0", "16", "0"}},
                                             {"#PBA", {"1", "1", "0", "0", "0", "16"}}});
        AddAnimations(parts);
    } else if (kind == "qst") {
        parts.head.push_back("$STT = \"abc\", \"<SIZE=20>de\", \"f\"");
        parts.keys.insert(parts.keys.end(), {{"#STP", {"0", "10", "10"}},
                                             {"#STP", {"1", "10", "30"}},
                                             {"#STP", {"2", "10", "50"}},
                                             {"#STH", {"2"}}});
    } else if (kind == "qtx") {
        AddPictures(parts);
        // qtx lists more #TFC values than qdg because it also adds buttons 3 to 6 through
        // AddButtonKeys.
        parts.keys.push_back({"#TFC", {"0", "1", "2", "100", "101", "10", "200", "3"}});
        AddWindowKeys(parts);
        AddButtonKeys(parts, 3);
        AddSoundEffects(parts);
        AddAnimations(parts);
    } else if (kind == "qdg") {
        AddPictures(parts);
        parts.keys.push_back({"#TFC", {"0", "1", "100", "101", "10"}});
        AddWindowKeys(parts);
        // This #BCP is the only button key qdg has, and the dialog game sweeps it.
        parts.keys.push_back({"#BCP", {"1"}});
        AddAnimations(parts);
    } else if (kind == "qsv") {
        AddPictures(parts);
        // The qsv kind is never written by OrdinaryFiles; it exists only for callers that ask for
        // it.
        parts.head.push_back("$SVW = \"p.bmp\", \"p.bmp\", \"p.bmp\", \"p.bmp\"");
        parts.head.push_back("$SVX = \"<SIZE=8>\", \"<SIZE=8>\"");
        parts.keys.insert(parts.keys.end(), {{"#SVG", {"10", "10", "16", "16", "20", "0", "3", "0", "1", "2", "0", "0"}},
                                             {"#SVR", {"600", "10", "16", "16", "0", "1", "2", "0", "0"}},
                                             {"#SVL", {"20", "40", "100", "60", "3", "2", "0"}},
                                             {"#SVP", {"2", "2", "32", "24"}},
                                             {"#SVS", {"0", "0", "90", "50", "1", "2", "0", "0", "2", "0"}},
                                             {"#SVF", {"40", "2", "8", "0"}},
                                             {"#SVN", {"0", "0", "3"}},
                                             {"#SVD", {"40", "20", "6", "0", "1", "2"}},
                                             {"#SVT", {"40", "30", "40", "40"}},
                                             {"#SVU", {"4", "4", "5"}}});
        // Modes 0 and 1 get non-zero values in the middle fields and modes 2 and 3 get zeros
        // there, while #SVO and #SVC repeat one line four times.
        for (int mode = 0; mode < 4; ++mode)
            parts.keys.push_back({"#SVQ", mode < 2 ? std::vector<std::string>{"200", "100", "6", "10", "10", "8", "0"}
                                                   : std::vector<std::string>{"200", "100", "6", "0", "0", "0", "0"}});
        for (int mode = 0; mode < 4; ++mode)
            parts.keys.push_back({"#SVO", {"20", "60", "40", "20", "0", "1", "2", "0", "0", "6"}});
        for (int mode = 0; mode < 4; ++mode)
            parts.keys.push_back({"#SVC", {"120", "60", "40", "20", "0", "1", "2", "0", "0", "4"}});
        parts.keys.push_back({"#SVV", {"300", "200", "7", "8"}});
        AddAnimations(parts);
    } else if (kind == "qft") {
        AddPictures(parts);
        parts.head.push_back("$FTL = \"a\", \"b\", \"c\"");
        parts.keys.insert(parts.keys.end(),
                          {{"#FTT", {"1"}}, {"#FSF", {"0"}}, {"#FTG", {"0", "1", "2"}}, {"#FTP", {"500", "-1", "1000"}}});
    } else if (kind == "qse") {
        // qse has only sound-effect keys, which makes it the kind that sweeps them.
        AddSoundEffects(parts);
    } else if (kind == "qar") {
        parts.head.push_back("$DVL = \"a\", \"b\"");
        parts.head.push_back("$DT5 = \"x\", \"y\"");
        parts.keys.insert(parts.keys.end(), {{"#DVN", {"1", "2"}},
                                             {"#DT0", {"1", "2", "3"}},
                                             {"#DT1", {"4"}},
                                             {"#DT2", {"5"}},
                                             {"#DT3", {"6"}},
                                             {"#DT4", {"7"}}});
        // The '>' line goes into tail, so the sweeps never alter it.
        parts.tail.push_back(">abba");
    } else if (kind == "qls") {
        // The "G\\" prefix matches how the definition games address their files, and r.bmp is the
        // RulePicture written by OrdinaryFiles.
        parts.head.push_back("$GUR = \"G\\r.bmp\", \"G\\r.bmp\"");
        parts.keys.insert(parts.keys.end(), {{"#GFS", {"0"}},
                                             {"#GFF", {"0"}},
                                             {"#GFC", {"1"}},
                                             {"#GTA", {"1"}},
                                             {"#GWS", {"640", "480"}},
                                             {"#GSC", {"-1"}},
                                             {"#GUD", {"200", "0", "32"}},
                                             {"#GUD", {"201", "1", "0"}}});
    }
    // Head, keys and tail come back in the order the adders ran, which sets the line order of the
    // definition.
    return parts;
}

// The kinds loaded into layers; qdg, qft, qse, qar, qsv and qls are not in it.
const std::vector<std::string>& LayerKinds()
{
    static const std::vector<std::string> kinds{"qan", "qbt", "qtx", "qpb", "qst", "qct", "qmb", "qcm"};
    return kinds;
}

// Each entry pairs a file name with its raw contents.
std::vector<std::pair<std::string, std::string>> OrdinaryFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::uint32_t> pixels(16 * 16);
    // The product is taken in size_t and then cast: i = 1 gives 0x0F0301 and i = 2 gives 0x1E0602,
    // so neighbouring pixels differ in every channel.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 0x0F0301);
    files.emplace_back("p.bmp", MakeBmp24(16, 16, pixels));
    files.emplace_back("w.bmp", RegionPicture());
    files.emplace_back("r.bmp", RulePicture());
    // s.wav is the sound named by each $SEF line.
    files.emplace_back("s.wav", IndexWave(441));
    // Twelve kinds are written here, including the non-layer qdg, qft, qse and qar but not qsv or
    // qls, each as o.<kind>.
    for (const std::string kind : {"qan", "qbt", "qcm", "qct", "qpb", "qmb", "qst", "qtx", "qdg", "qft", "qse", "qar"}) {
        const QDefinitionParts parts = OrdinaryDefinition(kind);
        files.emplace_back("o." + kind, JoinLines(PlainDefinition(parts.head, parts.keys, parts.tail)));
    }
    // A sub-routine that takes three values and gives two back, and a script a click starts.
    files.emplace_back("sub.qsn", JoinLines({":S", "@CDF #sa, #sb, $sc", "@SBA #sa, #sb, $sc", "@SBR #sa, #sb", ":T",
                                             "@SBA #sa", "@SBR \"t\", 1"}));
    // A script that ends at once, next to sub.qsn with its two sub-routines.
    files.emplace_back("end.qsn", JoinLines({"@CED"}));
    return files;
}
