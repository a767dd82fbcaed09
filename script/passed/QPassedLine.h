#pragma once
// Which lines of each script file have already run, across all saves and runs.
// One record per lower-cased script name, one bit per parsed line. The record is
// read from and written to the per-user "IPL" file (GetReadLineFlagsPath()).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/serialize/QBoolArray.h"

class QPassedLine {
public:
    // The record made last is the one script loading registers with, until it is
    // destroyed (the game core makes one for the whole run).
    QPassedLine();
    ~QPassedLine();
    QPassedLine(const QPassedLine&) = delete;
    QPassedLine& operator=(const QPassedLine&) = delete;

    // The record QScriptFile::Load registers scripts with; null when none exists.
    static QPassedLine* GetCurrent();

    // The file's index. A known name (case-insensitive) whose line count changed
    // loses all its flags.
    int AddFile(std::string_view name, std::int32_t lineCount);
    // False (and an engine-log line) for a bad index; false for a line outside the file.
    bool IsPassed(int index, std::int32_t line);
    // A bad index is logged; a line outside the file is ignored.
    void SetPassed(int index, std::int32_t line);

    // Group "IPL" at the read-line flags path; an empty path does nothing. False when the
    // file could not be written (errno tells why).
    bool Save();
    enum class LoadResult {
        Loaded,   // the record is the file's
        NotRead,  // no path, or no file there: the record is kept
        Damaged,  // the file is there but is no whole record of read lines: the record is kept
    };
    // Replaces the record from that file.
    LoadResult Load();

    int GetFileCount() const { return static_cast<int>(m_Names.size()); }
    const std::string& GetFileName(int index) const { return m_Names[static_cast<std::size_t>(index)]; }

private:
    // Parallel arrays: m_Bits[i] holds the flags of m_Names[i].
    std::vector<std::string> m_Names;
    std::vector<QBoolArray> m_Bits;
};
