#pragma once
// CD-audio track names (":" and the track number) and the files that stand for them in the
// game's "Track" folder.
#include <string>

// The one to three decimal digits after ':'; any other name logs
// "トラック番号の指定に誤りがある" and gives 0.
int ParseTrackNumber(const std::string& name);
// The first game file (folder or pack archive) of "Track/NNN." + "ogg.sli", "wav.sli", "ogg",
// "wav", "mid", NNN the track in three digits; "" when none exists.
std::string FindTrackReplacement(int track);
