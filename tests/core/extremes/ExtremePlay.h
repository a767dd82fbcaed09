#pragma once
// Games made of generated files, played one after the other by the runtime's game system in a
// forked child: a sanitizer report aborts the child, which names the game it was playing, and
// a new child goes on with the next game, so each game tells on its own whether it played
// through (one child for many games: a fork of a sanitized process costs a third of a second).
// The child runs the frames on a clock of its own (no waiting), without sound, with the
// player's input on a headless window (Ctrl held; arrows, decide and cancel pushed now and
// then, so click waits, pages and dialogs move on), and draws into a surface of the screen's
// size.
#include <string>
#include <utility>
#include <vector>

struct CExtremeGame {
    std::string name;  // for the messages
    // Files of the game folder (engine text, lines joined with CR LF by the writer).
    std::vector<std::pair<std::string, std::string>> files;
    // Lines of Game.qls after the start script's line, and of the user settings file.
    std::vector<std::string> project;
    std::vector<std::string> settings;
    // The start script; it should end ("@CED") within the frames.
    std::vector<std::string> script;
    // The script's last line waits longer than the frames: ending by the frame limit is fine.
    bool stalls = false;
    // The frame limit of this game, when not the one the games are played with.
    int frames = 0;
};

struct CExtremeOutcome {
    bool passed = false;
    // Why not: the child's status and what it wrote on stderr (the sanitizer's report).
    std::string report;
};

// Lines joined as a game file: CR LF after each.
std::string JoinLines(const std::vector<std::string>& lines);

// Plays each game in a fresh folder for at most frames frames; one outcome per game.
std::vector<CExtremeOutcome> PlayExtremeGames(const std::vector<CExtremeGame>& games, int frames);
