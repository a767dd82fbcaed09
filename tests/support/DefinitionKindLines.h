#pragma once
// A definition file of each of the ten content kinds, of as many lines as asked: a head, then the
// lines of one entry repeated (for the tests of their loads and the benchmark of them). A cell
// control holds 65,536 handles and pictures: 100,000 lines of any kind stay below that.
//   .qan, .qmb, .qsv  "#RNG" making an 8 x 8 picture and "#POS" placing it (the CG keys they
//                     share; the .qsv after a page of 3 x 3 cells)
//   .qbt  "#BFC", "#BPS", "#BAB", "#BNP" of one button
//   .qtx, .qdg  a string cell in "#TFC", its one-letter "$STT", its "#STP", a "#POS"
//   .qpb  "#PBD" and "#PBA" of one bar, a "#POS" and a "#SFT"
//   .qst  a one-letter "$STT", "#STP" twice (the last holds), an "#STH" naming no string
//   .qct  "$NMF" (two cells), "#NMD", "#NMM", "#NMX" of one format, the "#NMC" of a counter
//         shown in it
//   .qcm  "#CMC" (the map reads the first line of its keys: the rest is parsed only)
#include <functional>
#include <string>
#include <vector>

#include "support/SavePageLines.h"

struct QDefinitionKind {
    const char* suffix;
    int linesPerEntry;
    std::function<std::string()> head;
    std::function<std::string(int)> entry;  // the lines of entry i

    // The head and the entries that fill the lines (CR LF lines).
    std::string Text(int lines) const
    {
        std::string text = head();
        for (int i = 0; i < lines / linesPerEntry; ++i)
            text += entry(i);
        return text;
    }
};

inline const std::vector<QDefinitionKind>& DefinitionKinds()
{
    using std::to_string;
    static const std::string pictures = "$CGF = \"<8*8:FF0000>\", \"<8*8:00FF00>\", \"<8*8:0000FF>\"\r\n";
    static const auto cgKeys = [](int i) {
        return "#RNG = " + to_string(i) + ", 0, 0, 0, 8, 8\r\n#POS = " + to_string(i) + ", " + to_string(i % 600) +
               ", 7\r\n";
    };
    static const auto stringCell = [](int i) {
        return "#TFC = " + to_string(200 + i) + "\r\n$STT = \"A\"\r\n#STP = " + to_string(i) + ", " +
               to_string(i % 600) + ", " + to_string(i % 400) + "\r\n#POS = 0, " + to_string(i % 600) + ", 0\r\n";
    };
    static const auto window = [] { return pictures + "#ALL = 0, 0\r\n#TXA = 0, 0, 640, 480\r\n#TFC = 0, 1\r\n"; };
    static const auto justPictures = [] { return pictures; };
    static const std::vector<QDefinitionKind> kinds = {
        {"qan", 2, justPictures, cgKeys},
        {"qbt", 4, justPictures,
         [](int i) {
             const std::string n = to_string(i);
             return "#BFC = " + n + "\r\n#BPS = " + n + ", " + to_string(i % 600) + ", " + to_string(i % 400) +
                    "\r\n#BAB = " + n + ", 40, 20\r\n#BNP = " + n + ", 0, 0, 1, 2\r\n";
         }},
        {"qtx", 4, window, stringCell},
        {"qpb", 4, [] { return pictures + "#ALL = 0, 0\r\n#ALL = 1, 1\r\n"; },
         [](int i) {
             return "#PBD = 0, 1, 100, 0, 10, 0, 8, 0, 0, 0\r\n#PBA = " + to_string(i) + ", -1, 0, 0, 0, 0\r\n#POS = 0, " +
                    to_string(i % 600) + ", 0\r\n#SFT = 0, 2, " + to_string(i % 600) + ", 0\r\n";
         }},
        {"qdg", 4, window, stringCell},
        {"qst", 4, [] { return std::string(); },
         [](int i) {
             return "$STT = \"A\"\r\n#STP = " + to_string(i) + ", 0, 0\r\n#STP = " + to_string(i) + ", " +
                    to_string(i % 600) + ", " + to_string(i % 400) + "\r\n#STH = -1\r\n";
         }},
        {"qct", 5, justPictures,
         [](int i) {
             const std::string n = to_string(i);
             return "$NMF = \"X2D0\"\r\n#NMD = " + n + ", 8, 0, 7, 0, -1, -1\r\n#NMM = " + n +
                    ", -1, -1, -1, -1, -1, -1\r\n#NMX = " + n + ", " + n + ", 6, 0, 0\r\n#NMC = " + n + ", " +
                    to_string(i % 600) + ", " + to_string(i % 400) + ", 1\r\n";
         }},
        {"qsv", 2,
         [] {
             std::string text = pictures;
             for (const std::string& line : SavePageLines(3, 3, 2))
                 text += line + "\r\n";
             return text;
         },
         cgKeys},
        {"qmb", 2, justPictures, cgKeys},
        {"qcm", 1, [] { return std::string("$CMG = \"<64*48:FF0000>\", \"<64*48:FFFFFF>\"\r\n#CMO = 0, 0, -1, -1, 1\r\n"); },
         [](int) { return std::string("#CMC = 0\r\n"); }},
    };
    return kinds;
}
