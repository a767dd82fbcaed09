#pragma once
// The volume dialog's model: one trackbar (0 "Max" at the top .. 255 "Min") and one mute box
// per mixer line (0 Main, 1 Wave, 2 MIDI, 3 CD). Moving any trackbar sets all four lines, each
// from its own trackbar, and keeps them as the volumes that restores and fades start from;
// a mute box click likewise sets and keeps all four mutes.
#include "platform/dialog/OptionDialogViews.h"
#include "sound/mixer/AudioMixer.h"

#include <array>

class QVolumeDialog : public IVolumeView {
public:
    static constexpr int kLineCount = CAudioMixer::kLineCount;
    static constexpr int kMaxPosition = 255;

    explicit QVolumeDialog(CAudioMixer& mixer);

    // Mixer volume (0..0xFFFF) to trackbar position and back.
    static int PositionOfVolume(int volume) { return kMaxPosition - volume / 256; }
    static int VolumeOfPosition(int position) { return (kMaxPosition - position) * 256; }

    // Trackbars and boxes from the mixer's lines now.
    void Refresh() override;
    int GetPosition(int line) const override;
    bool GetMute(int line) const override;
    void MoveTrackbar(int line, int position) override;
    void ClickMute(int line, bool mute) override;

private:
    static bool IsLine(int line) { return line >= 0 && line < kLineCount; }

    CAudioMixer& m_Mixer;
    std::array<int, kLineCount> m_Positions{};
    std::array<bool, kLineCount> m_Mutes{};
};
