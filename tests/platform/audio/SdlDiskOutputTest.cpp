// The system output end to end: SDL's disk audio driver writes what the mixer renders to a
// file, and sox measures it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/SoundOutput.h"

namespace {

std::string RunAndRead(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[512];
        while (std::fgets(chunk, sizeof chunk, pipe))
            out += chunk;
        pclose(pipe);
    }
    return out;
}

double StatValue(const std::string& stat, const std::string& label)
{
    const auto at = stat.find(label);
    if (at == std::string::npos)
        return -1.0;
    const auto colon = stat.find(':', at);
    return std::atof(stat.c_str() + colon + 1);
}

TEST(SdlDiskOutput, ALoopingToneReachesTheDeviceAudibleAtItsFrequency)
{
    if (access("/usr/bin/sox", X_OK) != 0)
        GTEST_SKIP() << "sox is not installed";
    const std::string file = std::string(QLS_TEST_BINARY_DIR) + "/disk-output.raw";
    std::remove(file.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        SetSoundOutputKind(SoundOutputKind::System);
        std::string failure;
        auto output = OpenSoundOutput(&failure);
        ASSERT_TRUE(failure.empty()) << failure;
        // One period of 441 Hz at 44100 Hz is 100 frames.
        auto buffer = output->Mixer().CreateBuffer(MakePcm16Format(1, 44100), 200);
        std::vector<std::int16_t> sine(100);
        for (int i = 0; i < 100; ++i)
            sine[i] = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * i / 100.0));
        buffer->Write(0, sine.data(), 200);
        buffer->Play(true);
        usleep(400 * 1000);
        buffer->Stop();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string stat =
        RunAndRead("sox -t raw -e floating-point -b 32 -r 44100 -c 2 '" + file + "' -n remix 1 stat 2>&1");
    ASSERT_NE(stat.find("RMS"), std::string::npos) << stat;
    EXPECT_GT(StatValue(stat, "Length (seconds)"), 0.1) << stat;
    EXPECT_GT(StatValue(stat, "RMS     amplitude"), 0.2) << stat;
    EXPECT_NEAR(StatValue(stat, "Rough   frequency"), 441.0, 15.0) << stat;
    std::remove(file.c_str());
}

TEST(SdlSleepingOutput, TheDeviceClosesWhileNothingSoundsAndOpensForTheNextSound)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetSoundOutputKind(SoundOutputKind::System);
    std::string failure;
    auto output = OpenSoundOutput(&failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(output->IsDeviceOpen());
    auto buffer = output->Mixer().CreateBuffer(MakePcm16Format(1, 44100), 44100 * 2);
    ASSERT_NE(buffer, nullptr);
    // Polls with a generous limit: the device's own pace decides when.
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i)
            usleep(10 * 1000);
        return done();
    };
    EXPECT_TRUE(waitFor([&] { return !output->IsDeviceOpen(); }));

    // A start opens it before Play returns, and the sound moves from its first frame.
    buffer->Play(true);
    EXPECT_TRUE(output->IsDeviceOpen());
    std::uint32_t play = 0, write = 0;
    EXPECT_TRUE(waitFor([&] {
        buffer->GetCursors(play, write);
        return play > 0;
    }));
    // While it sounds the device stays open; after the stop it closes again.
    usleep(800 * 1000);
    EXPECT_TRUE(output->IsDeviceOpen());
    buffer->Stop();
    EXPECT_TRUE(waitFor([&] { return !output->IsDeviceOpen(); }));
    buffer->Play(false);
    EXPECT_TRUE(output->IsDeviceOpen());
    buffer->Stop();
}

}  // namespace
