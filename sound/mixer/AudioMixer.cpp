/*
 * Keeps each mixer line's channel levels and mute when opened and puts them back when closed, and
 * converts between a channel pair and a volume with balance. Every per-line call passes
 * SelectLine, which needs the mixer open and the line in range. ScaleVolume works from the kept
 * levels rather than the current ones, so repeated scaling during a fade does not compound.
 */
#include "sound/mixer/AudioMixer.h"

#include <algorithm>

#include "foundation/log/ErrorLog.h"
#include "foundation/runtime/MulDiv.h"

namespace {

constexpr int kBalanceLow = -0x7FFF;
constexpr int kBalanceHigh = 0x8000;

// Volume and balance of two channel values.
void ChannelsToVolume(std::uint32_t l, std::uint32_t r, int& volume, int& balance)
{
    if (l == 0 && r == 0) {
        volume = balance = 0;
    } else if (l < r) {
        volume = static_cast<int>(r);
        balance = MulDiv(0x7FFF, l, r) - 0x7FFF;
    } else {
        volume = static_cast<int>(l);
        balance = 0x8000 - MulDiv(0x8000, r, l);
    }
}

}  // namespace

CAudioMixer::CAudioMixer()
{
    m_Opened = Open() == 0;
}

CAudioMixer::~CAudioMixer()
{
    Close();
}

int CAudioMixer::Open()
{
    // Closing first puts back any earlier kept settings before new ones are saved.
    if (Close() != 0)
        return 1;
    m_IsOpen = true;
    SaveVolumes();
    SaveMutes();
    return 0;
}

int CAudioMixer::Close()
{
    if (!m_IsOpen)
        return 0;
    for (int line = 0; line < kLineCount; ++line) {
        RestoreVolume(line);
        RestoreMute(line);
    }
    // Cleared only after the loop, since RestoreVolume and RestoreMute need the mixer open.
    m_IsOpen = false;
    return 0;
}

bool CAudioMixer::SelectLine(int line)
{
    if (!m_IsOpen) {
        g_ErrorLog.Write("ミキサデバイスのハンドルがありませんでした");
        return false;
    }
    if (line < 0 || line >= kLineCount) {
        g_ErrorLog.Printf("%dのIDのオーディオ コンポーネントは、このサウンドボードにはサポートされていませんでした", line);
        return false;
    }
    return true;
}

int CAudioMixer::SetVolume(int line, std::uint32_t volume, int balance)
{
    volume = std::min<std::uint32_t>(volume, 0xFFFF);
    balance = std::clamp(balance, kBalanceLow, kBalanceHigh);
    if (!SelectLine(line))
        return -1;
    std::uint32_t first = volume, second = volume;
    if (balance < 0)
        first = volume * static_cast<std::uint32_t>(balance + 0x7FFF) / 0x7FFF;
    else
        second = (static_cast<std::uint32_t>(0x8000 - balance) * volume) >> 15;
    SetMixerLineVolume(line, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second));
    return 0;
}

int CAudioMixer::GetVolume(int line, int& volume, int& balance)
{
    if (!SelectLine(line))
        return -1;
    std::uint16_t l = 0, r = 0;
    GetMixerLineVolume(line, l, r);
    ChannelsToVolume(l, r, volume, balance);
    return 0;
}

int CAudioMixer::ScaleVolume(int line, double factor, int balanceOffset)
{
    if (!SelectLine(line))
        return -1;
    const KeptLine& kept = m_Kept[line];
    int volume = 0, balance = 0;
    ChannelsToVolume(kept.left, kept.right, volume, balance);
    if (volume == 0)
        return SetVolume(line, 0, balanceOffset);
    // The product is truncated: a factor of 0.5 on a kept 0xFFFF gives 32767, and SetVolume caps a
    // factor above 1 at 0xFFFF.
    return SetVolume(line, static_cast<std::uint32_t>(volume * factor), balanceOffset + balance);
}

int CAudioMixer::RestoreVolume(int line)
{
    if (!m_IsOpen)
        return 1;
    if (!SelectLine(line))
        return 2;
    // The kept pair goes back exactly as it was, without the rounding of a volume and balance
    // round trip.
    SetMixerLineVolume(line, m_Kept[line].left, m_Kept[line].right);
    return 0;
}

int CAudioMixer::SaveVolumes()
{
    if (!m_IsOpen)
        return 1;
    for (int line = 0; line < kLineCount; ++line)
        GetMixerLineVolume(line, m_Kept[line].left, m_Kept[line].right);
    return 0;
}

int CAudioMixer::SaveMutes()
{
    if (!m_IsOpen)
        return 1;
    for (int line = 0; line < kLineCount; ++line)
        m_Kept[line].mute = GetMixerLineMute(line);
    return 0;
}

int CAudioMixer::SetMute(int line, bool mute)
{
    if (!SelectLine(line))
        return -1;
    SetMixerLineMute(line, mute);
    return 0;
}

int CAudioMixer::GetMute(int line, bool& mute)
{
    if (!SelectLine(line))
        return -1;
    mute = GetMixerLineMute(line);
    return 0;
}

int CAudioMixer::RestoreMute(int line)
{
    if (!SelectLine(line))
        return -1;
    return SetMute(line, m_Kept[line].mute);
}
