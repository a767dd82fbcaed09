/*
 * Keeps the project's text quality in one global, clamped to 0–2, with a default of 1.
 */
#include "text/block/TextQuality.h"

#include <algorithm>

namespace {

std::int32_t g_TextQuality = 1;

} // namespace

void SetProjectTextQuality(std::int32_t quality)
{
    g_TextQuality = std::clamp(quality, 0, 2);
}

std::int32_t GetProjectTextQuality()
{
    return g_TextQuality;
}
