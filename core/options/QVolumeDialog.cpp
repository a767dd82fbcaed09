/*
 * Mirrors the mixer's lines as trackbar positions and mute flags, and writes every line back to
 * the mixer whenever one control changes.
 */
#include "core/options/QVolumeDialog.h"

#include <algorithm>

QVolumeDialog::QVolumeDialog(CAudioMixer& mixer) : m_Mixer(mixer)
{
    Refresh();
}

void QVolumeDialog::Refresh()
{
    for (int line = 0; line < kLineCount; ++line) {
        int volume = 0, balance = 0;
        bool mute = false;
        m_Mixer.GetVolume(line, volume, balance);
        m_Mixer.GetMute(line, mute);
        // Volume 0xFFFF gives 255 - 255 = position 0 and volume 0 gives 255; the clamp keeps
        // out-of-range readings within the trackbar.
        m_Positions[static_cast<std::size_t>(line)] = std::clamp(PositionOfVolume(volume), 0, kMaxPosition);
        m_Mutes[static_cast<std::size_t>(line)] = mute;
    }
}

int QVolumeDialog::GetPosition(int line) const
{
    // Lines outside the mixer's range read as position 255, the bottom of the trackbar.
    return IsLine(line) ? m_Positions[static_cast<std::size_t>(line)] : kMaxPosition;
}

bool QVolumeDialog::GetMute(int line) const
{
    return IsLine(line) && m_Mutes[static_cast<std::size_t>(line)];
}

void QVolumeDialog::MoveTrackbar(int line, int position)
{
    if (!IsLine(line))
        return;
    m_Positions[static_cast<std::size_t>(line)] = std::clamp(position, 0, kMaxPosition);
    for (int each = 0; each < kLineCount; ++each) {
        int volume = 0, balance = 0;
        // Each line's current balance is read only so that SetVolume keeps it unchanged.
        m_Mixer.GetVolume(each, volume, balance);
        m_Mixer.SetVolume(each, static_cast<std::uint32_t>(VolumeOfPosition(m_Positions[static_cast<std::size_t>(each)])),
                          balance);
    }
    m_Mixer.SaveVolumes();
}

void QVolumeDialog::ClickMute(int line, bool mute)
{
    if (!IsLine(line))
        return;
    m_Mutes[static_cast<std::size_t>(line)] = mute;
    for (int each = 0; each < kLineCount; ++each)
        m_Mixer.SetMute(each, m_Mutes[static_cast<std::size_t>(each)]);
    m_Mixer.SaveMutes();
}
