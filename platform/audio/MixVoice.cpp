// The inner mixing loops, one instance per sample size, channel count and whether the
// voice needs resampling (a step of exactly one source frame per output frame does not).
#include "platform/audio/MixVoice.h"

#include <cstring>

namespace {

constexpr float kFracScale = 1.0f / 4294967296.0f;

template <int Bits, int Channels>
inline void LoadFrame(const std::uint8_t* data, std::uint32_t frame, float& left, float& right)
{
    if constexpr (Bits == 16) {
        std::int16_t s[Channels];
        std::memcpy(s, data + frame * (2 * Channels), sizeof s);
        left = s[0] * (1.0f / 32768.0f);
        right = Channels == 2 ? s[Channels - 1] * (1.0f / 32768.0f) : left;
    } else {
        const std::uint8_t* p = data + frame * Channels;
        left = (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
        right = Channels == 2 ? (static_cast<int>(p[Channels - 1]) - 128) * (1.0f / 128.0f) : left;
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

    std::uint32_t i = 0;
    for (; i < count; ++i) {
        if (pos >= span) {
            if (!loop)
                break;
            pos %= span;
        }
        const std::uint32_t frame = static_cast<std::uint32_t>(pos >> 32);
        float l, r;
        LoadFrame<Bits, Channels>(data, frame, l, r);
        if constexpr (Resample) {
            const std::uint32_t next = frame + 1 < frames ? frame + 1 : (loop ? 0 : frame);
            float nl, nr;
            LoadFrame<Bits, Channels>(data, next, nl, nr);
            const float f = static_cast<float>(pos & 0xFFFFFFFFu) * kFracScale;
            l += (nl - l) * f;
            r += (nr - r) * f;
        }
        gl += dl;
        gr += dr;
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        pos += step;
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
    const bool exact = step == (std::uint64_t {1} << 32) && (v.position & 0xFFFFFFFFu) == 0;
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
