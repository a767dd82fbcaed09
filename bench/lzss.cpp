// LZSS throughput on a 16 MB game-like corpus: script text, BMP pixel rows and already
// compressed (random) bytes in 64 KB blocks, beside memcpy of the same size as the floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "foundation/archive/Lzss.h"
#include "foundation/archive/LzssEncoder.h"
#include "platform/runtime/ThreadEndCheck.h"

namespace {

// 16 MiB in 64 KiB blocks is 256 blocks. Taking the kinds in turn with kind++ % 3 gives 86 text
// blocks and 85 each of pixels and random bytes.
constexpr std::size_t kCorpusSize = 16u << 20;
constexpr std::size_t kBlock = 64u << 10;

std::vector<std::uint8_t> MakeCorpus()
{
    // A fixed seed makes the corpus, and so the ratio counters, the same on every run.
    std::mt19937 random(1234);
    static const char* const kLines[] = {
        "@LCA\r\n", "#SYS=1,2,3\r\n", "「おはよう、今日もいい天気だね。」\r\n",
        "$NAME=\"Quillon\"\r\n", "ここは静かな森の中。鳥の声が聞こえる。#\r\n", "@CWT 500\r\n",
    };
    std::vector<std::uint8_t> corpus;
    corpus.reserve(kCorpusSize);
    unsigned kind = 0;
    while (corpus.size() < kCorpusSize) {
        // Each block ends exactly at a multiple of kBlock, capped by the corpus size, so a block's
        // kind can later be found from its offset alone.
        const std::size_t end = std::min(corpus.size() + kBlock, kCorpusSize);
        switch (kind++ % 3) {
        case 0:  // script text
            while (corpus.size() < end) {
                const char* line = kLines[random() % 6];
                // A line that would cross the block end is cut short, so no text spills into the
                // next block.
                for (const char* p = line; *p && corpus.size() < end; ++p)
                    corpus.push_back(static_cast<std::uint8_t>(*p));
            }
            break;
        case 1: {  // 32-bit pixels: gradients with flat runs and a little noise
            std::uint32_t x = 0;
            while (corpus.size() < end) {
                // The low byte steps every 7 pixels and the second byte every 640 (one row). The
                // third byte is 0 to 7 on about one pixel in four, and the top byte is 0. For
                // example, x = 1300 gives bytes 185, 2, noise, 0, written low byte first.
                const std::uint32_t pixel = (x / 7 % 256) | ((x / 640 % 256) << 8) | ((random() % 4 == 0 ? random() % 8 : 0) << 16);
                for (int i = 0; i < 4 && corpus.size() < end; ++i)
                    corpus.push_back(static_cast<std::uint8_t>(pixel >> (8 * i)));
                ++x;
            }
            break;
        }
        // Each byte is the low 8 bits of one generator output.
        default:  // already compressed
            while (corpus.size() < end)
                corpus.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    return corpus;
}

const std::vector<std::uint8_t>& Corpus()
{
    // Built on first use and shared by every benchmark. Each benchmark calls it before its timed
    // loop, so the build is never timed.
    static const std::vector<std::uint8_t> corpus = MakeCorpus();
    return corpus;
}

struct Encoded {
    std::unique_ptr<std::uint8_t[]> stream;
    std::uint32_t length = 0;
};

const Encoded& EncodedCorpus()
{
    // Encoded once, with the same final flag as BM_LzssEncode, so both decode benchmarks read one
    // shared stream.
    static const Encoded encoded = [] {
        Encoded e;
        CLzssEncoder encoder;
        const auto& corpus = Corpus();
        encoder.LzssEncode(corpus.data(), e.stream, static_cast<std::uint32_t>(corpus.size()), e.length, true);
        return e;
    }();
    return encoded;
}

void BM_Memcpy(benchmark::State& state)
{
    const auto& corpus = Corpus();
    std::vector<std::uint8_t> out(corpus.size());
    for (auto _ : state) {
        std::memcpy(out.data(), corpus.data(), corpus.size());
        benchmark::ClobberMemory();
    }
    // The bytes counted are the uncompressed size, so this throughput compares directly with the
    // decode and encode rows.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
}

void BM_LzssDecode(benchmark::State& state)
{
    const auto& corpus = Corpus();
    const Encoded& encoded = EncodedCorpus();
    std::vector<std::uint8_t> out(corpus.size());
    CLzssCodec codec;
    for (auto _ : state) {
        // Reset on every pass, so each decode starts at the front of out whatever the call does
        // with the pointer.
        std::uint8_t* output = out.data();
        codec.LzssDecode(encoded.stream.get(), encoded.length, &output, static_cast<unsigned>(out.size()), false);
        benchmark::ClobberMemory();
    }
    // Checked once, after timing. Only the last pass's output is compared, and a mismatch turns
    // the row into an error.
    if (out != corpus)
        state.SkipWithError("decoded bytes differ");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
    // Compressed size over original size. For example, 0.40 means the stream is 40% of the corpus.
    state.counters["ratio"] = static_cast<double>(encoded.length) / static_cast<double>(corpus.size());
}

// The same decode answering an end, as a pack-archive member's is read on the game's thread:
// the thread's end check (one that never finds an end) asked every few megabytes.
void BM_LzssDecodeAnsweringAnEnd(benchmark::State& state)
{
    const auto& corpus = Corpus();
    const Encoded& encoded = EncodedCorpus();
    std::vector<std::uint8_t> out(corpus.size());
    CLzssCodec codec;
    // Installs an always-false check and keeps the old one, which is put back after the loop so
    // later code on this thread sees it again.
    std::function<bool()> previous = SetThreadEndCheck([] { return false; });
    for (auto _ : state) {
        std::uint8_t* output = out.data();
        codec.LzssDecode(encoded.stream.get(), encoded.length, &output, static_cast<unsigned>(out.size()), false,
                         nullptr, true);
        benchmark::ClobberMemory();
    }
    SetThreadEndCheck(std::move(previous));
    if (out != corpus)
        state.SkipWithError("decoded bytes differ");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
}

void BM_LzssEncode(benchmark::State& state)
{
    const auto& corpus = Corpus();
    auto encoder = std::make_unique<CLzssEncoder>();
    for (auto _ : state) {
        // A fresh stream on each pass; it is freed at the end of the pass, inside the timed loop.
        std::unique_ptr<std::uint8_t[]> stream;
        std::uint32_t count = 0;
        encoder->LzssEncode(corpus.data(), stream, static_cast<std::uint32_t>(corpus.size()), count, true);
        benchmark::DoNotOptimize(stream.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
}

// Encoding one kind of block at a time (0 text, 1 pixels, 2 compressed), 1 MB of it.
void BM_LzssEncodeKind(benchmark::State& state)
{
    const auto& corpus = Corpus();
    std::vector<std::uint8_t> input;
    // Takes every third block, starting at block range(0), so only that kind is copied. For
    // example, range 1 reads blocks 1, 4, 7 and so on until 16 blocks make 1 MiB, the last
    // starting at block 46.
    for (std::size_t at = static_cast<std::size_t>(state.range(0)) * kBlock; input.size() < (1u << 20); at += 3 * kBlock)
        input.insert(input.end(), corpus.begin() + static_cast<std::ptrdiff_t>(at),
                     corpus.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
    auto encoder = std::make_unique<CLzssEncoder>();
    std::uint32_t count = 0;
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> stream;
        encoder->LzssEncode(input.data(), stream, static_cast<std::uint32_t>(input.size()), count, false);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    // count holds the size from the last pass; every pass encodes the same input.
    state.counters["ratio"] = static_cast<double>(count) / static_cast<double>(input.size());
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssDecodeAnsweringAnEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssEncodeKind)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
