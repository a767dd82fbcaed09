// Blit throughput in Mpix/s (one thread) at 640x480 and 1920x1080, beside the
// row memcpy floor, pixman_image_composite32 (SRC, ADD, OVER) and SDL_BlitSurface
// (copy, colour key, blend); plus the per-call cost of 40x40 and 1x1 blits.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <random>

#include "graphics/surface/DIBSurface32.h"
#include "platform/reference/SdlReferenceBlit.h"

namespace {

// The colour key shared by every keyed case: MakeSource writes it into one pixel in eight and sets
// it as the surface's key, and RunSdl passes the same value to SDL's ColorKey mode, so both
// blitters skip the same pixels.
constexpr uint32_t kKey = 0x00FF00FF;

struct Size {
    int width, height;
};
// Indexed by the benchmark's "size" argument through state.range(0), so 0 is 640x480 and 1 is
// 1920x1080.
constexpr Size kSizes[] = {{640, 480}, {1920, 1080}};

// Random colours with random alpha; one pixel in eight is the colour key.
std::unique_ptr<CDIBSurface32> MakeSource(int width, int height, unsigned seed)
{
    // A fixed seed gives each run the same pixels; each caller picks its own seed so source and
    // destination differ.
    std::mt19937 rng(seed);
    auto s = std::make_unique<CDIBSurface32>();
    s->Create(width, height, 0);
    s->GetImpl()->SetColorKeyValue(kKey);
    uint32_t* p = s->GetImpl()->GetPixels();
    // rng() is drawn once for the one-in-eight test and again for a non-key colour, so a pixel's
    // colour is the second draw.
    for (size_t i = 0; i < size_t(width) * height; ++i)
        p[i] = rng() % 8 == 0 ? kKey : rng();
    return s;
}

struct Pair {
    std::unique_ptr<CDIBSurface32> source, dest;
    int width, height;
};

// The destination is random too (seed 2, with key pixels), so blends read varied destination
// values rather than a cleared surface.
Pair MakePair(const benchmark::State& state)
{
    const Size size = kSizes[state.range(0)];
    return {MakeSource(size.width, size.height, 1), MakeSource(size.width, size.height, 2), size.width, size.height};
}

// kIsRate divides by the measured seconds: at 640x480 a call is 307,200 pixels, and 1,000
// iterations in 0.1 s report 3,072 Mpix/s.
void Finish(benchmark::State& state, double pixelsPerCall)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(pixelsPerCall * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void SizeArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("size");
    b->Arg(0)->Arg(1);
}

// ---- the floor ----

void BM_RowMemcpy(benchmark::State& state)
{
    // Copies row by row through GetLine, width * 4 bytes each, so any padding past a row's pixels
    // is not copied or counted.
    Pair p = MakePair(state);
    CDIBSurfaceImpl& s = *p.source->GetImpl();
    CDIBSurfaceImpl& d = *p.dest->GetImpl();
    for (auto _ : state) {
        for (int y = 0; y < p.height; ++y)
            std::memcpy(d.GetLine(y), s.GetLine(y), size_t(p.width) * 4);
        // Keeps the compiler from treating the copied rows as unused and dropping the stores.
        benchmark::ClobberMemory();
    }
    Finish(state, double(p.width) * p.height);
}
BENCHMARK(BM_RowMemcpy)->Apply(SizeArgs);

// ---- our routines (MMX set, the process's SIMD path) ----

template <class Call>
void RunOurs(benchmark::State& state, Call call)
{
    Pair p = MakePair(state);
    for (auto _ : state) {
        call(*p.dest->GetImpl(), p.source.get());
        benchmark::ClobberMemory();
    }
    Finish(state, double(p.width) * p.height);
}

// The lambda captures nothing; expr sees the destination as d and the source as s. Each use
// defines BM_<name> and registers it at both sizes.
#define QLS_OUR_BLIT(name, expr)                                                          \
    void BM_##name(benchmark::State& state)                                               \
    {                                                                                     \
        RunOurs(state, [](CDIBSurfaceImpl& d, const CDIBSurface32* s) { expr; });         \
    }                                                                                     \
    BENCHMARK(BM_##name)->Apply(SizeArgs);

QLS_OUR_BLIT(BlitOpaque, d.BlitOpaque(s, 0, 0, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(BlitKeyed, d.BlitKeyed(s, 0, 0, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(AlphaBlit, d.AlphaBlit(s, 0, 0, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(BlendOpaqueRates, d.BlendOpaqueRates(s, 0, 0, 0x7F7F7F, 0x808080, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(BlendKeyedRates, d.BlendKeyedRates(s, 0, 0, 0x7F7F7F, 0x808080, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(AlphaBlendRates, d.AlphaBlendRates(s, 0, 0, 0x3F3F3F, 0xC0C0C0, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(BlendHalf, d.BlendHalf(s, 0, 0, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(Add, d.Add(s, 0, 0, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(Sub, d.Sub(s, 0, 0, nullptr, nullptr, nullptr))
QLS_OUR_BLIT(BlitOpaqueMirror, d.BlitOpaqueMirror(s, 0, 0, nullptr, nullptr, nullptr))

// A half-size source stretched over the whole destination (pixels counted in the destination).
void BM_BlitOpaqueStretched(benchmark::State& state)
{
    Pair p = MakePair(state);
    // The source rectangle is the top-left quarter of the source (half width, half height), and
    // size asks for the full destination, so each call writes as many pixels as a full-size blit.
    const RECT half{0, 0, p.width / 2, p.height / 2};
    const int size[2] = {p.width, p.height};
    for (auto _ : state) {
        p.dest->GetImpl()->BlitOpaque(p.source.get(), 0, 0, &half, size, nullptr);
        benchmark::ClobberMemory();
    }
    Finish(state, double(p.width) * p.height);
}
BENCHMARK(BM_BlitOpaqueStretched)->Apply(SizeArgs);

// The same routines on each instruction set, to show what the vector paths give.
void BM_PathAlphaBlit(benchmark::State& state)
{
    // The path comes from the second argument; only size 0 is registered, with paths 0, 1 and 2.
    const ESimdPath path = ESimdPath(state.range(1));
    // An unsupported path ends the case before the override is touched, so nothing needs
    // resetting.
    if (!IsSimdPathSupported(path)) {
        state.SkipWithError("instruction set not available");
        return;
    }
    SetSimdPathOverride(path);
    RunOurs(state, [](CDIBSurfaceImpl& d, const CDIBSurface32* s) { d.AlphaBlit(s, 0, 0, nullptr, nullptr, nullptr); });
    // Back to Auto so benchmarks that run after this one use the process's own choice again.
    SetSimdPathOverride(ESimdPath::Auto);
    state.SetLabel(GetSimdPathName(path));
}
BENCHMARK(BM_PathAlphaBlit)->ArgNames({"size", "path"})->Args({0, 0})->Args({0, 1})->Args({0, 2});

// Per-call cost: small blits from a 640x480 source.
void SmallBlit(benchmark::State& state, int side, bool alpha)
{
    auto source = MakeSource(640, 480, 3);
    auto dest = MakeSource(640, 480, 4);
    // A side-by-side square of the source starting at (100, 100).
    const RECT rect{100, 100, 100 + side, 100 + side};
    for (auto _ : state) {
        if (alpha)
            dest->GetImpl()->AlphaBlit(source.get(), 7, 9, &rect, nullptr, nullptr);
        else
            dest->GetImpl()->BlitOpaque(source.get(), 7, 9, &rect, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    // Counts only side * side pixels, so for the 1x1 cases Mpix/s equals millions of calls per
    // second.
    Finish(state, double(side) * side);
}
void BM_BlitOpaque40x40(benchmark::State& state) { SmallBlit(state, 40, false); }
void BM_BlitOpaque1x1(benchmark::State& state) { SmallBlit(state, 1, false); }
void BM_AlphaBlit1x1(benchmark::State& state) { SmallBlit(state, 1, true); }
BENCHMARK(BM_BlitOpaque40x40);
BENCHMARK(BM_BlitOpaque1x1);
BENCHMARK(BM_AlphaBlit1x1);

// ---- pixman ----

pixman_image_t* Wrap(CDIBSurface32& s)
{
    CDIBSurfaceImpl& impl = *s.GetImpl();
    // The pixman image is built over the surface's own pixels with its pitch, so composites write
    // straight into the surface; the surface must outlive the image.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, impl.GetWidth(), impl.GetHeight(), impl.GetPixels(),
                                    impl.GetPitch());
}

void RunPixman(benchmark::State& state, pixman_op_t op)
{
    Pair p = MakePair(state);
    pixman_image_t* src = Wrap(*p.source);
    pixman_image_t* dst = Wrap(*p.dest);
    for (auto _ : state) {
        // No mask: the whole width x height area, from (0, 0) in the source to (0, 0) in the
        // destination.
        pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, p.width, p.height);
        benchmark::ClobberMemory();
    }
    // Images are released while the Pair still holds the surfaces whose pixels they point at.
    pixman_image_unref(src);
    pixman_image_unref(dst);
    Finish(state, double(p.width) * p.height);
}
void BM_PixmanSrc(benchmark::State& state) { RunPixman(state, PIXMAN_OP_SRC); }
void BM_PixmanAdd(benchmark::State& state) { RunPixman(state, PIXMAN_OP_ADD); }
void BM_PixmanOver(benchmark::State& state) { RunPixman(state, PIXMAN_OP_OVER); }
BENCHMARK(BM_PixmanSrc)->Apply(SizeArgs);
BENCHMARK(BM_PixmanAdd)->Apply(SizeArgs);
BENCHMARK(BM_PixmanOver)->Apply(SizeArgs);

// pixman's ADD saturates every byte, alpha included, as the MMX set's Add does: both
// must give the same image.
void BM_CrossCheckAddWithPixman(benchmark::State& state)
{
    auto source = MakeSource(640, 480, 5);
    // Only ours is made while the MMX set is forced; theirs is made after the reset. Both use seed
    // 6, so they hold the same pixels before either Add.
    SetBlitterSetOverride(EBlitterSet::MMX);
    auto ours = MakeSource(640, 480, 6);
    SetBlitterSetOverride(EBlitterSet::Auto);
    auto theirs = MakeSource(640, 480, 6);
    ours->GetImpl()->Add(source.get(), 0, 0, nullptr, nullptr, nullptr);
    pixman_image_t* src = Wrap(*source);
    pixman_image_t* dst = Wrap(*theirs);
    pixman_image_composite32(PIXMAN_OP_ADD, src, nullptr, dst, 0, 0, 0, 0, 0, 0, 640, 480);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    const bool same = std::memcmp(ours->GetImpl()->GetPixels(), theirs->GetImpl()->GetPixels(), 640 * 480 * 4) == 0;
    // The comparison is done once, before timing; the loop runs once (Iterations(1)) only so the
    // result can be reported as a benchmark.
    for (auto _ : state)
        benchmark::DoNotOptimize(same);
    if (!same)
        state.SkipWithError("Add differs from pixman ADD");
    state.SetLabel(same ? "identical" : "DIFFERENT");
}
BENCHMARK(BM_CrossCheckAddWithPixman)->Iterations(1);

// ---- SDL's software blitter ----

void RunSdl(benchmark::State& state, SdlReferenceMode mode)
{
    Pair p = MakePair(state);
    CDIBSurfaceImpl& source = *p.source->GetImpl();
    CDIBSurfaceImpl& dest = *p.dest->GetImpl();
    // SDL's blitter gets the raw pixels, sizes and pitches of both surfaces, with the same key as
    // ours.
    CSdlReferenceBlit sdl(source.GetPixels(), source.GetWidth(), source.GetHeight(), source.GetPitch(),
                          dest.GetPixels(), dest.GetWidth(), dest.GetHeight(), dest.GetPitch(), mode, kKey);
    for (auto _ : state) {
        sdl.Blit();
        benchmark::ClobberMemory();
    }
    Finish(state, double(p.width) * p.height);
}
void BM_SdlCopy(benchmark::State& state) { RunSdl(state, SdlReferenceMode::Copy); }
void BM_SdlColorKey(benchmark::State& state) { RunSdl(state, SdlReferenceMode::ColorKey); }
void BM_SdlBlend(benchmark::State& state) { RunSdl(state, SdlReferenceMode::Blend); }
BENCHMARK(BM_SdlCopy)->Apply(SizeArgs);
BENCHMARK(BM_SdlColorKey)->Apply(SizeArgs);
BENCHMARK(BM_SdlBlend)->Apply(SizeArgs);

}  // namespace

// Supplies main, which runs every case registered above.
BENCHMARK_MAIN();
