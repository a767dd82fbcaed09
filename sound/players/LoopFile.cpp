/*
 * Turns a loop file's start and length into a start-to-end frame range, refusing any range whose
 * end would overflow a 32-bit int.
 */
#include "sound/players/LoopFile.h"

#include <climits>

#include "foundation/files/QIniFileOps.h"

bool ReadLoopFile(const std::string& file, std::int32_t& start, std::int32_t& end)
{
    int loopStart = 0;
    int loopLength = 0;
    if (!QIniFileOps::ReadInt(file, "LoopStart", loopStart) || !QIniFileOps::ReadInt(file, "LoopLength", loopLength))
        return false;
    // Start 1000 and length 500 give the range 1000 to 1500.
    if (loopLength <= 0 || loopStart < 0 || loopStart > INT32_MAX - loopLength)
        return false;
    start = loopStart;
    end = loopStart + loopLength;
    return true;
}
