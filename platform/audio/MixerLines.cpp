/*
 * Holds the four stages as process-wide atomics, so any thread may set or read them without a
 * lock. Each line's two channel values share one 32-bit word, so a reader always gets left and
 * right from the same store. MixerLineGain folds the mute flag and one channel's value into a
 * linear factor.
 */
#include "platform/audio/MixerLines.h"

#include <atomic>

namespace {

constexpr std::uint32_t kFullBoth = 0xFFFFFFFFu;

// One word per line: left in the low half, right in the high half.
std::atomic<std::uint32_t> g_LineValues[kMixerLineCount] = {kFullBoth, kFullBoth, kFullBoth, kFullBoth};
std::atomic<bool> g_LineMutes[kMixerLineCount] = {false, false, false, false};

bool ValidLine(int line) { return line >= 0 && line < kMixerLineCount; }

}  // namespace

void SetMixerLineVolume(int line, std::uint16_t left, std::uint16_t right)
{
    // Packs left 0x1234 and right 0xFFFF as 0xFFFF1234, so one store changes both channels
    // together.
    if (ValidLine(line))
        g_LineValues[line].store(left | (static_cast<std::uint32_t>(right) << 16));
}

void GetMixerLineVolume(int line, std::uint16_t& left, std::uint16_t& right)
{
    const std::uint32_t v = ValidLine(line) ? g_LineValues[line].load() : 0;
    left = static_cast<std::uint16_t>(v & 0xFFFF);
    right = static_cast<std::uint16_t>(v >> 16);
}

void SetMixerLineMute(int line, bool mute)
{
    if (ValidLine(line))
        g_LineMutes[line].store(mute);
}

bool GetMixerLineMute(int line)
{
    return ValidLine(line) && g_LineMutes[line].load();
}

float MixerLineGain(int line, int channel)
{
    if (!ValidLine(line) || g_LineMutes[line].load())
        return 0.0f;
    std::uint16_t left = 0, right = 0;
    GetMixerLineVolume(line, left, right);
    // 0xFFFF gives exactly 1.0, and 0x8000 gives about 0.5.
    return static_cast<float>(channel == 0 ? left : right) / 65535.0f;
}

void ResetMixerLines()
{
    for (int i = 0; i < kMixerLineCount; ++i) {
        g_LineValues[i].store(kFullBoth);
        g_LineMutes[i].store(false);
    }
}
