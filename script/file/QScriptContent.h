#pragma once
// Everything a QScriptFile parses out of its file. Built once by Load and never
// changed afterwards, so call-stack entries of the same file share one block.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "script/compiler/QParsedLine.h"
#include "script/file/QDefinitionValues.h"

struct QScriptContent {
    std::string m_FileName;   // exactly as passed to Load
    std::string m_Folder;     // folder of m_FileName with its last separator; empty for ':' files
    std::map<std::uint32_t, QDefinitionValues> m_Definitions;   // by four-character key
    std::vector<QParsedLine> m_Lines;                           // labels, commands, joined texts
    std::map<std::uint32_t, std::int32_t> m_Labels;             // key -> index in m_Lines
    bool m_CutShort = false;  // the play was ending: the lines after these were left unread
};
