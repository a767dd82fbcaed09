// The sound sample played by the program through SDL's disk audio driver: what it wrote is
// the game's mix, and each of the sample's sounds is heard at its own frequency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/program/PlayerProcess.h"
#include "support/TempFolder.h"
#include "support/ToneMeter.h"

namespace {

// The strongest 100 ms window of the mix at hz.
double StrongestWindow(const std::vector<float>& stereo, double hz)
{
    constexpr std::size_t kWindow = 4410 * 2;
    double best = 0;
    for (std::size_t at = 0; at + kWindow <= stereo.size(); at += kWindow / 2) {
        const std::vector<float> window(stereo.begin() + static_cast<std::ptrdiff_t>(at),
                                        stereo.begin() + static_cast<std::ptrdiff_t>(at + kWindow));
        best = std::max(best, ToneLevel(window, hz));
    }
    return best;
}

TEST(SoundSampleTest, MusicAVoiceEffectsAndTheMidiTuneAreHeard)
{
    CTempFolder folder;
    const std::string program = MakePlayFolder(folder, QLS_SOUND_SAMPLE_FOLDER, "Sound");
    CPlayerRun run;
    run.environment["SDL_AUDIODRIVER"] = "disk";
    run.environment["SDL_DISKAUDIOFILE"] = folder.Host("out.raw");
    const pid_t pid = StartPlayer(program, folder.Host(), run);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitExit(pid, 120), 0);

    const std::string raw = folder.Read("out.raw");   // float stereo at 44100 Hz
    std::vector<float> mix(raw.size() / sizeof(float));
    std::memcpy(mix.data(), raw.data(), mix.size() * sizeof(float));
    ASSERT_GT(mix.size(), 2u * 44100 * 6);   // the sample lasts over 7 s
    // Each sound's frequency stands out in some window; a frequency of none stays low.
    for (double hz : {440.0, 660.0, 880.0, 1320.0, 392.0, 523.25})
        EXPECT_GT(StrongestWindow(mix, hz), 0.02) << hz;
    EXPECT_LT(StrongestWindow(mix, 1750.0), 0.005);
}

}  // namespace
