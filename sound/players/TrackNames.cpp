/*
 * Turns a name of ':' and digits into a CD track number, and finds a file in the Track folder to
 * play in that track's place.
 */
#include "sound/players/TrackNames.h"

#include <cstdio>

#include "foundation/log/ErrorLog.h"
#include "foundation/services/SystemCore.h"

int ParseTrackNumber(const std::string& name)
{
    // On an empty name this wraps around, but the empty check that follows rejects the name before
    // the value is used.
    const std::size_t digits = name.size() - 1;
    bool valid = !name.empty() && name[0] == ':' && digits >= 1 && digits <= 3;
    int track = 0;
    for (std::size_t i = 1; valid && i < name.size(); ++i) {
        valid = name[i] >= '0' && name[i] <= '9';
        // ":042" builds 0, then 4, then 42.
        track = track * 10 + (name[i] - '0');
    }
    if (!valid) {
        g_ErrorLog.Write("トラック番号の指定に誤りがある");
        return 0;
    }
    return track;
}

std::string FindTrackReplacement(int track)
{
    static constexpr const char* kSuffixes[] = {"ogg.sli", "wav.sli", "ogg", "wav", "mid"};
    char number[16];
    // Track 7 becomes "007", so the first candidate tried is "Track/007.ogg.sli".
    std::snprintf(number, sizeof number, "%03d", track);
    for (const char* suffix : kSuffixes) {
        const std::string name = std::string("Track/") + number + "." + suffix;
        if (QSystemCore::FileExists(name))
            return name;
    }
    return {};
}
