#pragma once
// The project's text quality (0, 1 or 2: letters drawn at 1x, 2x or 4x), which every letter
// a text block lays out takes. The game system sets it from Game.qls at start.
#include <cstdint>

void SetProjectTextQuality(std::int32_t quality);
std::int32_t GetProjectTextQuality();
