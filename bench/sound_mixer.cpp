// The software mixer's Render of 1024 frames (23.2 ms of sound at 44100 Hz) with 1, 16 and
// 64 looping 16-bit stereo voices, at the output rate (no resampling) and at 22050 Hz and
// 48000 Hz (linear resampling), beside an anchor of the same run: the plain loop that adds
// the same voices' 1024 stereo frames by hand. Then MP3 and IMA ADPCM decoding against real
// time through the media reader (libavformat) and the codec converters (libmpg123,
// libavcodec).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/audio/SoundMixer.h"
#include "platform/codec/MediaAudioReader.h"
#include "platform/codec/PcmConverter.h"
#include "platform/fs/HostPath.h"

namespace {

constexpr std::uint32_t kFrames = 1024;
constexpr std::uint32_t kRate = 44100;

std::vector<std::int16_t> Noise(std::size_t samples)
{
    std::vector<std::int16_t> s(samples);
    std::uint32_t x = 12345;
    for (auto& v : s) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<std::int16_t>(x >> 16);
    }
    return s;
}

// Anchor: the plain loop over the same data without the mixer: range(0) voices, each its own
// 1 s of frames as in BM_Render, read on from where the last block stopped (so the data
// streams through the caches as the mixer's does), 1024 16-bit stereo frames of each
// converted, scaled by a steady gain and added; the compiler vectorises it.
void BM_AnchorPlainLoop(benchmark::State& state)
{
    const auto voices = static_cast<std::size_t>(state.range(0));
    const std::vector<std::vector<std::int16_t>> pcm(voices, Noise(kRate * 2));
    std::vector<std::size_t> frame(voices);
    for (std::size_t v = 0; v < voices; ++v)
        frame[v] = v * 97;
    std::vector<float> out(kFrames * 2);
    const float gain = 0.5011872f;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (std::size_t v = 0; v < voices; ++v) {
            if (frame[v] + kFrames > kRate)
                frame[v] = 0;
            const std::int16_t* source = pcm[v].data() + 2 * frame[v];
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] += source[i] * (1.0f / 32768.0f) * gain;
            frame[v] += kFrames;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_AnchorPlainLoop)->Arg(1)->Arg(16)->Arg(64);

// Render of 1024 frames; range(0) voices of 1 s at range(1) Hz.
void BM_Render(benchmark::State& state)
{
    auto mixer = std::make_shared<SoundMixer>(kRate);
    const auto rate = static_cast<std::uint32_t>(state.range(1));
    const auto pcm = Noise(rate * 2);
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    for (int v = 0; v < state.range(0); ++v) {
        auto buffer = mixer->CreateBuffer(MakePcm16Format(2, rate), rate * 4);
        buffer->Write(0, pcm.data(), rate * 4);
        buffer->SetVolume(-600);
        buffer->SetPlayCursor(static_cast<std::uint32_t>(v) * 4 * 97);
        buffer->Play(true);
        voices.push_back(std::move(buffer));
    }
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer->Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    // Per cent of one core that mixing in real time costs: CPU time / audio time x 100.
    state.counters["core_%"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / kRate / 100.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Render)->ArgsProduct({{1, 16, 64}, {44100, 22050, 48000}});

std::string Fixture(const char* name)
{
    std::string engine;
    HostToEnginePath(std::string(QLS_CODEC_FIXTURES) + "/" + name, engine);
    return engine;
}

// Decoding a whole fixture through the media reader; "x_real_time" = audio seconds decoded
// per CPU second.
void DecodeWithMediaReader(benchmark::State& state, const char* file)
{
    auto reader = MediaAudioReader::Open(Fixture(file));
    if (!reader) {
        state.SkipWithError("fixture did not open");
        return;
    }
    std::vector<std::uint8_t> chunk(16384);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        reader->SeekFrame(0);
        while (const std::uint32_t got = reader->Read(chunk.data(), static_cast<std::uint32_t>(chunk.size())))
            frames += got / reader->Format().nBlockAlign;
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / reader->Format().nSamplesPerSec, benchmark::Counter::kIsRate);
}
void BM_MediaReaderMp3(benchmark::State& state) { DecodeWithMediaReader(state, "tone.mp3"); }
void BM_MediaReaderAdpcm(benchmark::State& state) { DecodeWithMediaReader(state, "tone-adpcm.wav"); }
BENCHMARK(BM_MediaReaderMp3);
BENCHMARK(BM_MediaReaderAdpcm);

std::vector<std::uint8_t> FileBytes(const char* name)
{
    std::ifstream in(std::string(QLS_CODEC_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The codec converters fed the raw data in 4 KB pieces.
void DecodeWithConverter(benchmark::State& state, const std::vector<std::uint8_t>& format,
                         const std::vector<std::uint8_t>& data)
{
    std::unique_ptr<PcmConverter> converter;
    if (PcmConverter::Open(format.data(), format.size(), converter) != PcmConverter::kOpened) {
        state.SkipWithError("no converter");
        return;
    }
    std::vector<std::uint8_t> out(65536);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        converter->Reset();
        for (std::size_t at = 0; at < data.size(); at += 4096) {
            const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(4096, data.size() - at));
            std::uint32_t got = converter->Convert(&data[at], n, out.data(), static_cast<std::uint32_t>(out.size()));
            while (got > 0) {
                bytes += got;
                got = converter->Convert(nullptr, 0, out.data(), static_cast<std::uint32_t>(out.size()));
            }
        }
    }
    const WAVEFORMATEX& f = converter->OutputFormat();
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(bytes) / f.nAvgBytesPerSec,
                                                       benchmark::Counter::kIsRate);
}

void BM_Mpg123Mp3(benchmark::State& state)
{
    const auto file = FileBytes("tone.mp3");
    WAVEFORMATEX format = MakePcm16Format(1, 22050);
    format.wFormatTag = kWaveFormatMpegLayer3;
    format.nAvgBytesPerSec = 4000;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 0;
    std::vector<std::uint8_t> record(sizeof format);
    std::memcpy(record.data(), &format, sizeof format);
    DecodeWithConverter(state, record, std::vector<std::uint8_t>(file.begin() + 0x3D, file.end() - 128));
}
BENCHMARK(BM_Mpg123Mp3);

void BM_AvCodecAdpcm(benchmark::State& state)
{
    const auto file = FileBytes("tone-adpcm.wav");
    // The fixture's "fmt " chunk (20 bytes at 20) and "data" chunk (after "fact").
    const std::vector<std::uint8_t> record(file.begin() + 20, file.begin() + 40);
    DecodeWithConverter(state, record, std::vector<std::uint8_t>(file.begin() + 60, file.end()));
}
BENCHMARK(BM_AvCodecAdpcm);

}  // namespace

BENCHMARK_MAIN();
