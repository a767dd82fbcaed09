#pragma once
// What a tool may find at its output's name in a folder received from someone else: the tests
// that check a tool never writes through a link there put each of these in place in turn.
#include <filesystem>
#include <fstream>
#include <string>

enum class QOutputName { Missing, Plain, LinkToFileOutside, DanglingLink, LinkToFolder };

struct COutputNameCase {
    const char* what;
    QOutputName setup;
};

inline constexpr COutputNameCase kOutputNameCases[] = {
    {"nothing", QOutputName::Missing},
    {"a plain file", QOutputName::Plain},
    {"a link to a file outside", QOutputName::LinkToFileOutside},
    {"a link leading nowhere", QOutputName::DanglingLink},
    {"a link to a folder", QOutputName::LinkToFolder},
};

// Where the links of the cases lead, as the links spell it (relative to the name's folder).
struct COutputNameTargets {
    std::string fileOutside;
    std::string nowhere;
    std::string folderOutside;
};

// Puts at name what the case says: "old" in a plain file, or a link to one of the targets.
inline void PutAtOutputName(const std::filesystem::path& name, QOutputName setup, const COutputNameTargets& targets)
{
    switch (setup) {
    case QOutputName::Missing: break;
    case QOutputName::Plain: std::ofstream(name, std::ios::binary) << "old"; break;
    case QOutputName::LinkToFileOutside: std::filesystem::create_symlink(targets.fileOutside, name); break;
    case QOutputName::DanglingLink: std::filesystem::create_symlink(targets.nowhere, name); break;
    case QOutputName::LinkToFolder: std::filesystem::create_symlink(targets.folderOutside, name); break;
    }
}
