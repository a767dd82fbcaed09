// The software mixer: buffers, cursors, volume and frequency, the stop fade, duplicates,
// the mixer lines and the null output's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/MixerLines.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/SoundOutput.h"
#include "platform/clock/FakeClock.h"

namespace {

// The mixer's output rate and the default rate of index buffers, so a buffer plays one of its
// frames per output frame unless a test sets another rate; at this rate 441 frames last 10 ms.
constexpr std::uint32_t kRate = 44100;

// 16-bit stereo frames whose left sample is the frame index and right its complement.
std::vector<std::uint8_t> IndexFrames(std::uint32_t frames)
{
    // Four bytes per frame, two 16-bit channels; frame 3, for example, holds left 3 and right -4,
    // and the values fit 16 bits only while frames stays under 32768.
    std::vector<std::uint8_t> bytes(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::int16_t left = static_cast<std::int16_t>(i), right = static_cast<std::int16_t>(-1 - static_cast<int>(i));
        std::memcpy(&bytes[i * 4], &left, 2);
        std::memcpy(&bytes[i * 4 + 2], &right, 2);
    }
    return bytes;
}

// The sample value a float of the mix stands for (16-bit scale).
int Sample(float value)
{
    // Maps a mixed float back onto the 16-bit scale and rounds, so a frame whose left sample is 3
    // mixes to 3/32768 and comes back as exactly 3, which lets the tests compare integers.
    return static_cast<int>(std::lround(value * 32768.0f));
}

class SoundMixerTest : public ::testing::Test {
protected:
    // Line volumes and mutes are set through free functions, not through the fixture's mixer, so
    // they are reset on both sides of each test to keep one test's settings out of the next.
    void SetUp() override { ResetMixerLines(); }
    void TearDown() override { ResetMixerLines(); }

    std::unique_ptr<SoundBuffer> IndexBuffer(std::uint32_t frames, std::uint32_t rate = kRate)
    {
        // Sized to exactly frames * 4 bytes, so the buffer ends right after the last index frame
        // and a loop wraps straight back to frame 0.
        auto buffer = m_Mixer->CreateBuffer(MakePcm16Format(2, rate), frames * 4);
        const auto bytes = IndexFrames(frames);
        buffer->Write(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return buffer;
    }

    std::vector<float> Render(std::uint32_t frames)
    {
        // The mix is interleaved stereo: element 2 * i is frame i's left channel and 2 * i + 1 its
        // right.
        std::vector<float> mix(frames * 2);
        m_Mixer->Render(mix.data(), frames);
        return mix;
    }

    // Each test gets its own mixer, which renders only when a test calls Render or Advance.
    std::shared_ptr<SoundMixer> m_Mixer = std::make_shared<SoundMixer>(kRate);
};

TEST_F(SoundMixerTest, PlaysEveryFrameInOrderOnceOrLooping)
{
    auto buffer = IndexBuffer(10);
    buffer->Play(false);
    // Two frames past the buffer's ten show what a one-shot does at its end: mix[20], frame 10's
    // left, is silent, and the buffer has stopped with its play cursor back at 0.
    auto mix = Render(12);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Sample(mix[2 * i]), i) << i;
        EXPECT_EQ(Sample(mix[2 * i + 1]), -1 - i) << i;
    }
    EXPECT_EQ(mix[20], 0.0f);
    EXPECT_FALSE(buffer->IsPlaying());
    std::uint32_t play = 1, write = 1;
    buffer->GetCursors(play, write);
    EXPECT_EQ(play, 0u);

    ASSERT_TRUE(buffer->SetPlayCursor(7 * 4 + 3));  // inside frame 7: the frame's start
    buffer->Play(true);
    mix = Render(6);
    // Looping from frame 7 of ten plays 7, 8 and 9, then wraps to 0; six frames end with the
    // cursor on frame 3, byte 12.
    const int expected[] = {7, 8, 9, 0, 1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Sample(mix[2 * i]), expected[i]) << i;
    buffer->GetCursors(play, write);
    EXPECT_EQ(play, 3u * 4);
    EXPECT_EQ(write, play);
    // Byte 40 equals the buffer's size and is refused: the cursor must lie inside the buffer.
    EXPECT_FALSE(buffer->SetPlayCursor(10 * 4));
}

TEST_F(SoundMixerTest, MonoAndEightBitDataReachBothChannels)
{
    WAVEFORMATEX format {};
    format.wFormatTag = kWaveFormatPcm;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 1;
    format.nAvgBytesPerSec = kRate;
    auto buffer = m_Mixer->CreateBuffer(format, 4);
    ASSERT_TRUE(buffer);
    // Unsigned 8-bit: 0x80 is zero, and each step is 1/128 of full scale, so 0xC0 gives (192 -
    // 128) / 128 = 0.5 and 0xFF gives 127/128; the one mono value goes to both output channels.
    const std::uint8_t bytes[] = {0x80, 0xC0, 0x40, 0xFF};
    buffer->Write(0, bytes, 4);
    buffer->Play(false);
    const auto mix = Render(4);
    const float expected[] = {0.0f, 0.5f, -0.5f, 127.0f / 128.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mix[2 * i], expected[i]);
        EXPECT_FLOAT_EQ(mix[2 * i + 1], expected[i]);
    }
}

TEST_F(SoundMixerTest, FreshBuffersHoldSilence)
{
    WAVEFORMATEX format = MakePcm16Format(1, 8000);
    format.wBitsPerSample = 8;
    format.nBlockAlign = 1;
    format.nAvgBytesPerSec = 8000;
    // An 8-bit buffer is chosen because zero bytes would mix to -1.0 there (see 0x80 above), so
    // all-zero output proves a new buffer is filled with the format's silence, here played at 8000
    // Hz looping into the 44100 Hz mix.
    auto buffer = m_Mixer->CreateBuffer(format, 16);
    buffer->Play(true);
    for (float v : Render(32))
        EXPECT_EQ(v, 0.0f);
}

TEST_F(SoundMixerTest, CreateChecksFormatAndSize)
{
    struct Case {
        const char* what;
        void (*change)(WAVEFORMATEX&);
        std::uint32_t bytes;
        int result;
    };
    // Each case starts from a valid 16-bit stereo 22050 Hz format and changes one thing; 3 bytes
    // is refused as not a whole 4-byte frame, and a block align of 2 disagrees with 2 channels of
    // 16 bits.
    const Case cases[] = {
        {"plain", [](WAVEFORMATEX&) {}, 4, SoundMixer::kCreated},
        {"compressed tag", [](WAVEFORMATEX& f) { f.wFormatTag = 2; }, 400, SoundMixer::kBadFormat},
        {"three channels", [](WAVEFORMATEX& f) { f.nChannels = 3; f.nBlockAlign = 6; f.nAvgBytesPerSec = 6 * 22050; }, 600, SoundMixer::kBadFormat},
        {"24 bits", [](WAVEFORMATEX& f) { f.wBitsPerSample = 24; f.nBlockAlign = 6; f.nAvgBytesPerSec = 6 * 22050; }, 600, SoundMixer::kBadFormat},
        {"block align", [](WAVEFORMATEX& f) { f.nBlockAlign = 2; }, 400, SoundMixer::kBadFormat},
        {"average", [](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 0; }, 400, SoundMixer::kBadFormat},
        {"rate 99", [](WAVEFORMATEX& f) { f.nSamplesPerSec = 99; f.nAvgBytesPerSec = 396; }, 400, SoundMixer::kBadFormat},
        {"3 bytes", [](WAVEFORMATEX&) {}, 3, SoundMixer::kBadSize},
        {"too large", [](WAVEFORMATEX&) {}, kMaxBufferBytes + 1, SoundMixer::kBadSize},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX format = MakePcm16Format(2, 22050);
        c.change(format);
        // Starting at -1 shows CreateBuffer really wrote a result for each case, including the
        // refusals.
        int result = -1;
        auto buffer = m_Mixer->CreateBuffer(format, c.bytes, &result);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(buffer != nullptr, c.result == SoundMixer::kCreated) << c.what;
    }
}

TEST_F(SoundMixerTest, VolumeIsDecibelsAndRampsAcrossOneBlock)
{
    // Volume is in hundredths of a decibel, gain = 10^(volume / 2000): -2000 gives 0.1, -600 about
    // 0.501, and the floor -10000 gives exactly 0.
    EXPECT_FLOAT_EQ(VolumeToGain(0), 1.0f);
    EXPECT_NEAR(VolumeToGain(-2000), 0.1f, 1e-6);
    EXPECT_NEAR(VolumeToGain(-600), 0.501187f, 1e-5);
    EXPECT_EQ(VolumeToGain(-10000), 0.0f);

    auto buffer = m_Mixer->CreateBuffer(MakePcm16Format(1, kRate), 200);
    std::vector<std::int16_t> loud(100, 16384);
    buffer->Write(0, loud.data(), 200);
    // Only 0 down to -10000 is accepted.
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    ASSERT_TRUE(buffer->SetVolume(-2000));
    buffer->Play(true);
    auto mix = Render(10);
    // Samples of 16384 are 0.5 of full scale, so the mix is 0.5 times the gain: 0.5 * 0.1 = 0.05.
    EXPECT_NEAR(mix[0], 0.05f, 1e-6);  // a start plays at its volume at once
    ASSERT_TRUE(buffer->SetVolume(0));
    mix = Render(10);
    // From 0.1 to 1.0 in ten steps: 0.19, 0.28, ... 1.0.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(mix[2 * i], 0.5f * (0.1f + 0.09f * (i + 1)), 1e-5) << i;
    // GetVolume reports the new target, not the value reached by the ramp.
    EXPECT_EQ(buffer->GetVolume(), 0);
}

TEST_F(SoundMixerTest, FrequencyTableAndLinearResampling)
{
    auto buffer = IndexBuffer(8, 22050);
    struct Case {
        std::uint32_t hz;
        bool accepted;
        std::uint32_t after;
    };
    // Refused values, 99 and 100001, leave the frequency as it was; 0 is accepted and returns it
    // to the buffer's own 22050 Hz.
    const Case cases[] = {{99, false, 22050},   {100, true, 100},       {100000, true, 100000},
                          {100001, false, 100000}, {0, true, 22050}};
    for (const Case& c : cases) {
        EXPECT_EQ(buffer->SetFrequency(c.hz), c.accepted) << c.hz;
        EXPECT_EQ(buffer->GetFrequency(), c.after) << c.hz;
    }
    // At half the output rate every other output frame lies halfway between two frames.
    buffer->Play(false);
    // At 22050 Hz into a 44100 Hz mix each output frame steps half a source frame, so output frame
    // 3 lies at 1.5, between frames 1 and 2.
    const auto mix = Render(18);
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR(mix[2 * i] * 32768.0f, i / 2.0f, 1e-3) << i;
    EXPECT_NEAR(mix[2 * 14] * 32768.0f, 7.0f, 1e-3);  // the last frame holds (no wrap without loop)
    EXPECT_NEAR(mix[2 * 15] * 32768.0f, 7.0f, 1e-3);
    // From output frame 16 the one-shot has ended and the buffer has stopped.
    EXPECT_EQ(mix[2 * 16], 0.0f);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(SoundMixerTest, StopWithFadePlaysTwentyFiveMillisecondsDownTheRamp)
{
    // One second of constant 0.5 level played looping, so the fade alone shapes the level; the
    // first 441 frames make it sound before the stop.
    auto buffer = m_Mixer->CreateBuffer(MakePcm16Format(1, kRate), kRate * 2);
    std::vector<std::int16_t> level(kRate, 16384);
    buffer->Write(0, level.data(), kRate * 2);
    ASSERT_TRUE(buffer->SetVolume(-1000));
    buffer->Play(true);
    Render(441);
    buffer->StopWithFade();
    // The buffer itself stops at once, keeps its volume, and the sound goes on as one tail owned
    // by the mixer.
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetVolume(), -1000);
    EXPECT_EQ(m_Mixer->FadingTailCount(), 1u);

    const auto mix = Render(30 * 441);  // 30 ms at 44.1 frames a millisecond
    for (int ms = 0; ms < 25; ++ms) {
        // The volume drops by (-1000 + 10000) / 25 = 360 each millisecond and holds within it: ms
        // 1 is at -1360, ms 24 at -9640.
        const int volume = -1000 - ((-1000 + 10000) / 25) * ms;
        const float expected = 0.5f * static_cast<float>(std::pow(10.0, volume / 2000.0));
        // The first and the last whole frame of the millisecond.
        const int first = (ms * 441 + 9) / 10, last = ((ms + 1) * 441 + 9) / 10 - 1;
        EXPECT_NEAR(mix[2 * first], expected, 1e-5) << ms;
        EXPECT_NEAR(mix[2 * last], expected, 1e-5) << ms;
    }
    // 25 ms end at frame 1102.5, so from frame 1103 on the tail is silent and the mixer has
    // dropped it.
    for (std::size_t i = 2 * 1103; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], 0.0f) << i;
    EXPECT_EQ(m_Mixer->FadingTailCount(), 0u);
}

TEST_F(SoundMixerTest, DuplicatesShareBytesButNotState)
{
    auto first = IndexBuffer(8);
    ASSERT_TRUE(first->SetVolume(-2000));
    auto second = first->Duplicate();
    // The duplicate starts with the first buffer's volume; setting its own afterwards leaves the
    // first at -2000.
    EXPECT_EQ(second->GetVolume(), -2000);
    ASSERT_TRUE(second->SetVolume(0));
    const std::int16_t marker[2] = {1000, 1000};
    // One stereo frame of 1000 on both channels at frame 3.
    second->Write(4 * 3, marker, 4);  // heard through both
    ASSERT_TRUE(second->SetPlayCursor(4 * 3));
    second->Play(false);
    auto mix = Render(1);
    EXPECT_EQ(Sample(mix[0]), 1000);
    second->Stop();
    first->SetPlayCursor(4 * 3);
    first->Play(false);
    mix = Render(1);
    // The same marker through the first buffer at gain 0.1 mixes to 100.
    EXPECT_NEAR(mix[0] * 32768.0f, 100.0f, 1e-2);
    EXPECT_EQ(first->Size(), second->Size());
    first.reset();  // the other keeps the bytes
    second->SetPlayCursor(4 * 3);
    second->Play(false);
    EXPECT_EQ(Sample(Render(1)[0]), 1000);
}

TEST_F(SoundMixerTest, WritesWrapPastTheEnd)
{
    auto buffer = IndexBuffer(4);
    const std::int16_t frames[4] = {100, 100, 200, 200};
    // Eight bytes at byte 12 of a 16-byte buffer: the first four fill frame 3 with 100, the rest
    // wrap to frame 0 with 200.
    buffer->Write(3 * 4, frames, 8);  // frame 3, then frame 0
    buffer->Play(false);
    const auto mix = Render(4);
    EXPECT_EQ(Sample(mix[0]), 200);
    EXPECT_EQ(Sample(mix[2 * 3]), 100);
    // Silence wraps the same way, clearing frames 3 and 0 while frame 1 keeps its index value 1.
    buffer->WriteSilence(3 * 4, 8);
    buffer->SetPlayCursor(0);
    buffer->Play(false);
    const auto quiet = Render(4);
    EXPECT_EQ(quiet[0], 0.0f);
    EXPECT_EQ(Sample(quiet[2]), 1);
    EXPECT_EQ(quiet[6], 0.0f);
}

TEST_F(SoundMixerTest, MixerLinesScaleTheirChannels)
{
    auto buffer = m_Mixer->CreateBuffer(MakePcm16Format(1, kRate), 8);
    const std::int16_t level[4] = {16384, 16384, 16384, 16384};
    buffer->Write(0, level, 8);
    buffer->Play(true);
    Render(4);
    // Line values run 0 to 0xFFFF per channel and multiply: left is 1 * 0x8000/65535 from the wave
    // line times the master's, right the reverse, so both end at 0.5 * 0x8000 / 65535.
    SetMixerLineVolume(kMixerLineWave, 0xFFFF, 0x8000);
    SetMixerLineVolume(kMixerLineMaster, 0x8000, 0xFFFF);
    auto mix = Render(4);
    EXPECT_NEAR(mix[6], 0.5f * 0x8000 / 65535.0f, 1e-5);
    EXPECT_NEAR(mix[7], 0.5f * 0x8000 / 65535.0f, 1e-5);
    SetMixerLineMute(kMixerLineWave, true);
    mix = Render(4);
    EXPECT_EQ(mix[6], 0.0f);
    // Unmuting a different line leaves the wave line muted; after the reset the synth line's right
    // channel is at full gain, and line index 7 yields 0.
    SetMixerLineMute(kMixerLineSynth, false);
    EXPECT_TRUE(GetMixerLineMute(kMixerLineWave));
    EXPECT_EQ(MixerLineGain(kMixerLineSynth, 1), 1.0f);
    EXPECT_EQ(MixerLineGain(7, 0), 0.0f);
}

TEST_F(SoundMixerTest, SourcesPlayThroughTheirLine)
{
    struct Tone : IMixerSource {
        void Render(float* stereo, std::uint32_t frames, std::uint32_t rate) override
        {
            seenRate = rate;
            for (std::uint32_t i = 0; i < 2 * frames; ++i)
                stereo[i] = 0.25f;
            rendered += frames;
        }
        std::uint32_t seenRate = 0;
        std::uint64_t rendered = 0;
    } tone;
    // The source fills both channels with 0.25 and is asked for frames at the mixer's rate; with
    // the synth line's right channel at 0 only the left is heard.
    m_Mixer->AddSource(&tone, kMixerLineSynth);
    SetMixerLineVolume(kMixerLineSynth, 0xFFFF, 0);
    const auto mix = Render(8);
    EXPECT_EQ(tone.seenRate, kRate);
    EXPECT_FLOAT_EQ(mix[0], 0.25f);
    EXPECT_EQ(mix[1], 0.0f);
    // Advance renders 1000 frames into sources too: 8 + 1000 = 1008.
    m_Mixer->Advance(1000);
    EXPECT_EQ(tone.rendered, 1008u);
    m_Mixer->RemoveSource(&tone);
    EXPECT_EQ(Render(8)[0], 0.0f);
}

TEST(NullSoundOutput, TimePassesWithTheClock)
{
    FakeClock clock(5000);
    ScopedClock use(clock);
    // The system kind is restored right after the open, so later tests get the system output while
    // this null output keeps running on the fake clock.
    SetSoundOutputKind(SoundOutputKind::Null);
    auto output = OpenSoundOutput();
    SetSoundOutputKind(SoundOutputKind::System);
    SoundMixer& mixer = output->Mixer();
    auto buffer = mixer.CreateBuffer(MakePcm16Format(2, 22050), 22050 * 4);  // 1 s
    buffer->Play(false);
    clock.Advance(500);
    std::uint32_t play = 0, write = 0;
    buffer->GetCursors(play, write);
    // 500 ms at 22050 Hz is 11025 frames, byte 44100.
    EXPECT_EQ(play, 11025u * 4);
    clock.Advance(499);
    EXPECT_TRUE(buffer->IsPlaying());
    // The one-second buffer still plays at 999 ms and has finished by 1001 ms.
    clock.Advance(2);
    EXPECT_FALSE(buffer->IsPlaying());
    buffer->Play(true);
    clock.Advance(1250);  // loops on
    buffer->GetCursors(play, write);
    EXPECT_TRUE(buffer->IsPlaying());
    // Looping from frame 0, 1250 ms is 27562 frames, and 27562 - 22050 = 5512.
    EXPECT_EQ(play, 5512u * 4);
}

}  // namespace
