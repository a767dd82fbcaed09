#pragma once
// The four volume stages of the sound output, in place of a sound card's mixer lines. They
// belong to the process (not to an open device): every sound mixer reads them, and they keep
// their values from the first use to the exit. Nothing here touches the host's own mixer.
//
// Buffers go through master x wave, the synthesizer through master x synth, CD audio through
// master x CD. Each stage has a value per channel (0..0xFFFF, gain = value / 0xFFFF) and a
// mute switch (gain 0). All start at 0xFFFF on both channels, unmuted.
#include <cstdint>

enum MixerLineIndex : int {
    kMixerLineMaster = 0,
    kMixerLineWave = 1,
    kMixerLineSynth = 2,
    kMixerLineCd = 3,
    kMixerLineCount = 4,
};

// Out-of-range lines are ignored (setters) or read as 0 (getters). Thread-safe.
void SetMixerLineVolume(int line, std::uint16_t left, std::uint16_t right);
void GetMixerLineVolume(int line, std::uint16_t& left, std::uint16_t& right);
void SetMixerLineMute(int line, bool mute);
bool GetMixerLineMute(int line);
// The stage's gain for channel 0 (left) or 1 (right): value / 0xFFFF, 0 when muted.
float MixerLineGain(int line, int channel);
// Every line back to 0xFFFF on both channels and unmuted (tests).
void ResetMixerLines();
