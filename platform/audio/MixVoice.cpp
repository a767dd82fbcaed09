// The inner mixing loops, one instance per sample size, channel count and whether the
// voice needs resampling (a step of exactly one source frame per output frame does not).
//
// A block is cut into runs that cannot reach the buffer end (nor, when resampling, the last
// frame, whose neighbour depends on looping): those go through loops without end tests, and
// with a steady gain (no ramp this block) the loop is a plain multiply-add that the compiler
// vectorises. The frames at the end take the careful one-frame step. Every frame gets the
// same operations in the same order either way, so the output is the same to the bit.
#include "platform/audio/MixVoice.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kFracScale = 1.0f / 4294967296.0f;
constexpr std::uint64_t kOneFrame = std::uint64_t {1} << 32;

template <int Bits>
inline float LoadSample(const std::uint8_t* data, std::size_t index)
{
    if constexpr (Bits == 16) {
        std::int16_t s;
        std::memcpy(&s, data + 2 * index, sizeof s);
        return s * (1.0f / 32768.0f);
    } else {
        return (static_cast<int>(data[index]) - 128) * (1.0f / 128.0f);
    }
}

template <int Bits, int Channels>
inline void LoadFrame(const std::uint8_t* data, std::uint32_t frame, float& left, float& right)
{
    left = LoadSample<Bits>(data, static_cast<std::size_t>(frame) * Channels);
    right = Channels == 2 ? LoadSample<Bits>(data, static_cast<std::size_t>(frame) * Channels + 1) : left;
}

// The source frame pair at pos, interpolated when resampling; next is the frame after the
// one at pos.
template <int Bits, int Channels, bool Resample>
inline void SampleAt(const std::uint8_t* data, std::uint64_t pos, std::uint32_t next, float& l, float& r)
{
    LoadFrame<Bits, Channels>(data, static_cast<std::uint32_t>(pos >> 32), l, r);
    if constexpr (Resample) {
        float nl, nr;
        LoadFrame<Bits, Channels>(data, next, nl, nr);
        const float f = static_cast<float>(pos & 0xFFFFFFFFu) * kFracScale;
        l += (nl - l) * f;
        r += (nr - r) * f;
    }
}

// Output frames from pos on (at most limit) before a frame would reach past the last source
// frame the run may read without a check: the buffer end, or the last frame when resampling.
template <bool Resample>
inline std::uint32_t SafeRun(std::uint64_t pos, std::uint64_t step, std::uint32_t frames, std::uint32_t limit)
{
    const std::uint64_t end = (static_cast<std::uint64_t>(frames) - (Resample ? 1 : 0)) << 32;
    if (pos >= end)
        return 0;
    if (step == 0)
        return limit;
    const std::uint64_t run = (end - pos - 1) / step + 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(run, limit));
}

// A steady gain over a run clear of the end: the exact step reads the source in order.
template <int Bits, int Channels, bool Resample>
void MixSteady(const std::uint8_t* data, std::uint64_t pos, std::uint64_t step, float* out, std::uint32_t n,
               float gl, float gr)
{
    if constexpr (!Resample) {
        const std::uint8_t* source = data + static_cast<std::size_t>(pos >> 32) * Channels * (Bits / 8);
        for (std::size_t i = 0; i < n; ++i) {
            const float l = LoadSample<Bits>(source, i * Channels);
            const float r = Channels == 2 ? LoadSample<Bits>(source, i * Channels + 1) : l;
            out[2 * i] += l * gl;
            out[2 * i + 1] += r * gr;
        }
    } else {
        for (std::uint32_t i = 0; i < n; ++i) {
            float l, r;
            SampleAt<Bits, Channels, true>(data, pos, static_cast<std::uint32_t>(pos >> 32) + 1, l, r);
            out[2 * i] += l * gl;
            out[2 * i + 1] += r * gr;
            pos += step;
        }
    }
}

// A ramping gain over a run clear of the end: the gains step once per frame.
template <int Bits, int Channels, bool Resample>
void MixRamp(const std::uint8_t* data, std::uint64_t pos, std::uint64_t step, float* out, std::uint32_t n,
             float& gl, float& gr, float dl, float dr)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        float l, r;
        SampleAt<Bits, Channels, Resample>(data, pos, static_cast<std::uint32_t>(pos >> 32) + 1, l, r);
        gl += dl;
        gr += dr;
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        pos += step;
    }
}

template <int Bits, int Channels, bool Resample>
std::uint32_t MixRun(MixVoice& v, std::uint64_t step, float* out, std::uint32_t count,
                     const float from[2], const float to[2])
{
    const std::uint8_t* data = v.pcm->data();
    const std::uint32_t frames = v.frames;
    const std::uint64_t span = static_cast<std::uint64_t>(frames) << 32;
    const bool loop = v.looping;
    std::uint64_t pos = v.position;
    float gl = from[0], gr = from[1];
    const float dl = (to[0] - from[0]) / static_cast<float>(count);
    const float dr = (to[1] - from[1]) / static_cast<float>(count);
    // A steady gain steps by zero, which leaves it where it is: no per-frame step needed.
    const bool ramp = dl != 0.0f || dr != 0.0f;

    std::uint32_t i = 0;
    while (i < count) {
        if (pos >= span) {
            if (!loop)
                break;
            pos %= span;
        }
        const std::uint32_t run = SafeRun<Resample>(pos, step, frames, count - i);
        if (run > 0) {
            if (ramp)
                MixRamp<Bits, Channels, Resample>(data, pos, step, out + 2 * static_cast<std::size_t>(i), run, gl,
                                                  gr, dl, dr);
            else
                MixSteady<Bits, Channels, Resample>(data, pos, step, out + 2 * static_cast<std::size_t>(i), run,
                                                    gl, gr);
            pos += step * run;
            i += run;
            continue;
        }
        // The last source frame: its neighbour is the first frame when looping, else itself.
        const std::uint32_t frame = static_cast<std::uint32_t>(pos >> 32);
        const std::uint32_t next = frame + 1 < frames ? frame + 1 : (loop ? 0 : frame);
        float l, r;
        SampleAt<Bits, Channels, Resample>(data, pos, next, l, r);
        gl += dl;
        gr += dr;
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        pos += step;
        ++i;
    }
    if (!loop && pos >= span) {
        v.playing = false;
        pos = 0;
    } else if (loop && pos >= span) {
        pos %= span;
    }
    v.position = pos;
    return i;
}

template <int Bits, int Channels>
std::uint32_t MixByStep(MixVoice& v, std::uint64_t step, float* out, std::uint32_t count,
                        const float from[2], const float to[2])
{
    const bool exact = step == kOneFrame && (v.position & 0xFFFFFFFFu) == 0;
    return exact ? MixRun<Bits, Channels, false>(v, step, out, count, from, to)
                 : MixRun<Bits, Channels, true>(v, step, out, count, from, to);
}

}  // namespace

std::uint32_t MixVoiceFrames(MixVoice& voice, std::uint64_t step, float* out, std::uint32_t count,
                             const float from[2], const float to[2])
{
    if (count == 0 || voice.frames == 0 || !voice.pcm)
        return 0;
    const bool wide = voice.format.wBitsPerSample == 16;
    if (voice.format.nChannels == 2)
        return wide ? MixByStep<16, 2>(voice, step, out, count, from, to)
                    : MixByStep<8, 2>(voice, step, out, count, from, to);
    return wide ? MixByStep<16, 1>(voice, step, out, count, from, to)
                : MixByStep<8, 1>(voice, step, out, count, from, to);
}

void SkipVoiceFrames(MixVoice& voice, std::uint64_t step, std::uint64_t count)
{
    const std::uint64_t span = static_cast<std::uint64_t>(voice.frames) << 32;
    const unsigned __int128 pos = voice.position + static_cast<unsigned __int128>(step) * count;
    if (span == 0 || (!voice.looping && pos >= span)) {
        voice.playing = false;
        voice.position = 0;
        return;
    }
    voice.position = static_cast<std::uint64_t>(pos % span);
}
