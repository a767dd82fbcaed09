#pragma once
// The games of the value sweep: every script command with every extreme value in each numeric
// position, every "#" key of every definition kind likewise, and the files read at start.
#include <functional>
#include <string>
#include <vector>

#include "core/extremes/ExtremeLines.h"
#include "core/extremes/ExtremePlay.h"

// One family of commands as one game: its setup, then for each value the swept lines and a few
// frames for the contents to step and draw. A line that waits past the frames (a wait of
// 2147483647 ms) becomes a game of its own, so the lines after it still run.
class CFamilyWriter {
public:
    CFamilyWriter(std::string name, std::vector<std::string> setup);

    // Lines that wait past the frames; each goes into a game of its own: the setup, the line,
    // then follow (the line's own continuation, for example the update that starts it).
    void StallsOn(std::function<bool(const std::string&)> stalls, std::vector<std::string> follow = {});
    void Line(const std::string& line) { Add(line); }
    void Plain(const QCommandTemplate& line);
    void Sweep(const QCommandTemplate& line, const std::string& value);
    // Frames for the contents: a wait of ms.
    void Frames(int ms);

    // The family's game and its stalling lines' games; project lines go to the first only.
    std::vector<CExtremeGame> Games(const std::vector<std::pair<std::string, std::string>>& files,
                                    const std::vector<std::string>& project = {},
                                    const std::vector<std::string>& settings = {});

private:
    // A "\"@\"" argument is a jump to a label right after the line.
    void Add(std::string line);

    std::string m_Name;
    std::vector<std::string> m_Setup;
    std::vector<std::string> m_Lines;
    std::vector<std::vector<std::string>> m_StallLines;
    std::function<bool(const std::string&)> m_Stalls;
    std::vector<std::string> m_Follow;
    int m_Counter = 0;
    int m_Labels = 0;
};

std::vector<CExtremeGame> ScriptCommandGames();
std::vector<CExtremeGame> CellAnimationGames();
std::vector<CExtremeGame> DefinitionKeyGames();
std::vector<CExtremeGame> StartFileGames();
