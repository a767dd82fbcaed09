// The voice mixing loop against a plain frame-by-frame loop: every sample format, exact and
// resampled steps, looping and one-shot voices, runs that cross the buffer end several
// times, and flat and ramped gains must give the same floats bit for bit, the same frame
// count, position and playing state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/MixVoice.h"

namespace {

// One frame at a time, the end tested before every frame and the gain stepped every frame.
float ReferenceSample(const MixVoice& v, std::uint32_t frame, int channel)
{
    const std::uint8_t* data = v.pcm->data();
    const int channels = v.format.nChannels;
    const int c = channels == 2 ? channel : 0;
    if (v.format.wBitsPerSample == 16) {
        std::int16_t s;
        std::memcpy(&s, data + (static_cast<std::size_t>(frame) * channels + c) * 2, 2);
        return s * (1.0f / 32768.0f);
    }
    return (static_cast<int>(data[static_cast<std::size_t>(frame) * channels + c]) - 128) * (1.0f / 128.0f);
}

std::uint32_t ReferenceMix(MixVoice& v, std::uint64_t step, float* out, std::uint32_t count, const float from[2],
                           const float to[2])
{
    const std::uint64_t span = static_cast<std::uint64_t>(v.frames) << 32;
    const bool resample = !(step == (std::uint64_t {1} << 32) && (v.position & 0xFFFFFFFFu) == 0);
    std::uint64_t pos = v.position;
    float g[2] = {from[0], from[1]};
    const float d[2] = {(to[0] - from[0]) / static_cast<float>(count), (to[1] - from[1]) / static_cast<float>(count)};
    std::uint32_t i = 0;
    for (; i < count; ++i) {
        if (pos >= span) {
            if (!v.looping)
                break;
            pos %= span;
        }
        const std::uint32_t frame = static_cast<std::uint32_t>(pos >> 32);
        const std::uint32_t next = frame + 1 < v.frames ? frame + 1 : (v.looping ? 0 : frame);
        const float f = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        for (int c = 0; c < 2; ++c) {
            float s = ReferenceSample(v, frame, c);
            if (resample)
                s += (ReferenceSample(v, next, c) - s) * f;
            g[c] += d[c];
            out[2 * i + c] += s * g[c];
        }
        pos += step;
    }
    if (pos >= span) {
        if (v.looping) {
            pos %= span;
        } else {
            v.playing = false;
            pos = 0;
        }
    }
    v.position = pos;
    return i;
}

MixVoice MakeVoice(int bits, int channels, std::uint32_t frames, bool looping, std::uint64_t position)
{
    MixVoice v;
    v.format.wFormatTag = 1;
    v.format.nChannels = static_cast<std::uint16_t>(channels);
    v.format.wBitsPerSample = static_cast<std::uint16_t>(bits);
    v.format.nBlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    v.frames = frames;
    v.pcm = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(frames) * v.format.nBlockAlign);
    std::uint32_t x = 2463534242u;
    for (auto& b : *v.pcm) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    v.playing = true;
    v.looping = looping;
    v.position = position;
    return v;
}

// What the output held before the voice was added: a mix of earlier voices.
std::vector<float> EarlierMix(std::uint32_t count)
{
    std::vector<float> out(2 * static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(static_cast<int>(i % 37) - 18) / 64.0f;
    return out;
}

struct Case {
    const char* what;
    std::uint32_t frames;
    std::uint64_t position;
    std::uint64_t step;
    std::uint32_t count;
};

constexpr std::uint64_t kOne = std::uint64_t {1} << 32;

const Case kCases[] = {
    {"exact, inside the buffer", 4000, 10 * kOne, kOne, 1024},
    {"exact, ends inside the run", 1500, 1000 * kOne, kOne, 1024},
    {"exact, run of several buffer lengths", 7, 3 * kOne, kOne, 100},
    {"exact, starting on the last frame", 50, 49 * kOne, kOne, 64},
    {"exact, one frame buffer", 1, 0, kOne, 9},
    {"half rate, starting halfway", 300, 5 * kOne + kOne / 2, kOne / 2, 1024},
    {"22050 from 44100 hits the last frame", 200, 150 * kOne, (std::uint64_t {22050} << 32) / 44100, 333},
    {"48000 to 44100, fraction carried", 333, 17 * kOne + 12345, (std::uint64_t {48000} << 32) / 44100, 1024},
    {"exact step on a fractional position", 64, 3 * kOne + kOne / 3, kOne, 200},
    {"fast forward 2.7x over a short buffer", 11, 0, kOne * 27 / 10, 97},
    {"100 Hz from 44100, almost still", 5, 4 * kOne, (std::uint64_t {100} << 32) / 44100, 700},
    {"one frame buffer, resampled", 1, 0, kOne / 3, 12},
};

TEST(MixVoiceFrames, MatchesTheFrameByFrameLoop)
{
    const float flat[2] = {0.5011872f, 0.25f};
    const float rampFrom[2] = {0.1f, 0.7f};
    const float rampTo[2] = {0.9f, 0.7f};  // one channel ramps, the other holds
    struct Gains {
        const char* what;
        const float* from;
        const float* to;
    };
    const Gains gains[] = {{"flat", flat, flat}, {"ramp", rampFrom, rampTo}, {"ramp down", rampTo, rampFrom}};
    for (const Case& c : kCases) {
        for (int bits : {8, 16}) {
            for (int channels : {1, 2}) {
                for (bool looping : {false, true}) {
                    for (const Gains& g : gains) {
                        const std::string what = std::string(c.what) + ", " + std::to_string(bits) + " bits, " +
                                                 std::to_string(channels) + " channels, " +
                                                 (looping ? "looping, " : "once, ") + g.what;
                        MixVoice mixed = MakeVoice(bits, channels, c.frames, looping, c.position);
                        MixVoice reference = mixed;
                        std::vector<float> out = EarlierMix(c.count);
                        std::vector<float> expected = EarlierMix(c.count);
                        const std::uint32_t got = MixVoiceFrames(mixed, c.step, out.data(), c.count, g.from, g.to);
                        const std::uint32_t want = ReferenceMix(reference, c.step, expected.data(), c.count, g.from, g.to);
                        ASSERT_EQ(got, want) << what;
                        EXPECT_EQ(mixed.position, reference.position) << what;
                        EXPECT_EQ(mixed.playing, reference.playing) << what;
                        for (std::size_t i = 0; i < out.size(); ++i)
                            ASSERT_EQ(out[i], expected[i]) << what << ", sample " << i;
                    }
                }
            }
        }
    }
}

}  // namespace
