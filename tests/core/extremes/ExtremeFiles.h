#pragma once
// The ordinary files of the games of the value sweep: a definition file of every kind with
// every "#" key it reads, each key with values a game would use, plus the pictures, sounds and
// scripts they name. The sweep changes one key at a time (ExtremeLines.h).
#include <string>
#include <utility>
#include <vector>

#include "core/extremes/ExtremeLines.h"

// A definition file as its parts: the lines before the keys ("$" strings), the "#" keys, and
// the lines after them (animation programs).
struct QDefinitionParts {
    std::vector<std::string> head;
    std::vector<QKeyTemplate> keys;
    std::vector<std::string> tail;
};

// By the file's extension: "qan", "qbt", "qcm", "qct", "qpb", "qmb", "qst", "qtx", "qdg", "qsv",
// "qft", "qse", "qar" (a data file), "qls" (the runtime's keys of Game.qls).
QDefinitionParts OrdinaryDefinition(const std::string& kind);
// Every kind OrdinaryDefinition knows that a layer loads (and so a script can sweep).
const std::vector<std::string>& LayerKinds();

// The files every game of the sweep has beside its script: pictures, a sound, a rule picture,
// the ordinary definition of every kind as "o.<kind>", a sub-routine script and a data file.
std::vector<std::pair<std::string, std::string>> OrdinaryFiles();
