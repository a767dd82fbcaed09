// Frames of the layer manager at 640 x 480 beyond the numbered routines: a rule transition, a
// wipe and a page turn, and an idle frame drawn through each of the seven layer effects (two
// full-screen layers under the effect); each effect's drawing alone; a full-screen BlitOpaque
// as the anchor. Scripts that queue effects by the hundred thousand: the "@LFS" that makes them
// active (their draw order sorted), and an idle frame drawn through thousands of them. And the
// movie player's work per frame: decoding a clip and scaling its frame
// to the screen, at 30 frames a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "LayerBenchScene.h"
#include "foundation/services/FrameTime.h"
#include "platform/clock/Clock.h"
#include "layers/effects/QLayerEffect.h"
#include "layers/effects/QLayerEffectList.h"
#include "layers/transitions/QRuleTable.h"
#include "platform/fs/HostPath.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/movie/MovieStream.h"
#include "support/IdleSystemCore.h"

namespace {

constexpr int kW = LayerBenchScene::kW, kH = LayerBenchScene::kH;

std::string TempName(const char* name)
{
    return std::filesystem::temp_directory_path().string() + "/qls-bench-" + std::to_string(getpid()) + "-" + name;
}

std::string EnginePath(const std::string& host)
{
    std::string engine;
    HostToEnginePath(host, engine);
    return engine;
}

// A 640 x 480 24-bit BMP of a diagonal grey ramp (the rule picture).
void WriteRuleBmp(const std::string& path)
{
    const int row = kW * 3;
    std::string bytes = "BM";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(54 + row * kH);
    put32(0);
    put32(54);
    put32(40);
    put32(kW);
    put32(kH);
    put32(1 | (24 << 16));
    put32(0);
    put32(row * kH);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = kH - 1; y >= 0; --y)
        for (int x = 0; x < kW; ++x)
            bytes.append(3, static_cast<char>((x + y) * 255 / (kW + kH)));
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The scene with two full-screen layers and rule 200 registered.
struct Scene : LayerBenchScene {
    std::string rule = TempName("rule.bmp");
    Scene()
    {
        SetFrameTime(20);
        WriteRuleBmp(rule);
        layers.SetUnivTransRule(200, EnginePath(rule), 64);
        layers.GetLayer(0)->LoadFile("<:204060:>");
        layers.GetLayer(1)->LoadFile("<320*240:C08040>");
        Show();
    }
    ~Scene() { std::remove(rule.c_str()); }
    // Starts a transition of the method from the shown picture to another.
    void StartTransition(int method, int speed)
    {
        static bool flip = false;
        flip = !flip;
        layers.SetScreenTransition(method, speed);
        layers.GetLayer(0)->LoadFile(flip ? "<:604020:>" : "<:204060:>");
        layers.UpdateLayers();
    }
};

Scene& Shared()
{
    static Scene scene;
    return scene;
}

void BM_BlitOpaqueFrame(benchmark::State& state)
{
    Scene& s = Shared();
    CDIBSurface32 picture;
    picture.GetImpl()->CreateAndFill(kW, kH, 0x336699);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.target.GetImpl()->BlitOpaque(&picture, 0, 0, nullptr, nullptr, nullptr));
}
BENCHMARK(BM_BlitOpaqueFrame)->Unit(benchmark::kMicrosecond);

// One frame of a running transition; a new one starts (untimed) when it ends.
void BM_TransitionFrame(benchmark::State& state, int method, int speed)
{
    Scene& s = Shared();
    s.StartTransition(method, speed);
    for (auto _ : state) {
        if (s.layers.IsIdle()) {
            state.PauseTiming();
            s.StartTransition(method, speed);
            state.ResumeTiming();
        }
        s.layers.Update();
    }
    while (!s.layers.IsIdle())
        s.layers.Update();
}
BENCHMARK_CAPTURE(BM_TransitionFrame, rule_200_soft64, 200, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransitionFrame, slide_102, 102, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransitionFrame, cover_104, 104, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransitionFrame, tiles80_108, 108, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransitionFrame, tiles40_112, 112, 8)->Unit(benchmark::kMicrosecond);

// Options of each kind as a script would give them.
std::vector<int> EffectOptions(int kind)
{
    switch (kind) {
    case QLayerEffect::kZoom: return {80, 60, 560, 420};
    case QLayerEffect::kWave: return {96, 24, 0, 0, 0};
    case QLayerEffect::kShake: return {12, 8, 0, 0, 0};
    case QLayerEffect::kSway: return {16, 16, 0, 0, 0};
    case QLayerEffect::kJolt: return {6, 6, 0, 0, 0};
    case QLayerEffect::kRuleFade: return {200, 0, 0, 0};
    default: return {50, 40, 255, 255, 255};
    }
}

// An idle frame of the two layers drawn through one effect half way through its fade-in.
void BM_EffectFrame(benchmark::State& state)
{
    Scene& s = Shared();
    const int kind = static_cast<int>(state.range(0));
    // The rule fade needs its rule loaded: a rule transition prepares it.
    s.StartTransition(200, 256);
    s.Show();
    s.layers.AddLayerEffect(1, kind, 2000, 0, 2000, EffectOptions(kind));
    s.layers.ApplyLayerEffects();
    SetFrameTime(1000);  // half way in; with no time passing it stays there
    s.layers.Update();
    SetFrameTime(0);
    for (auto _ : state)
        s.layers.Update();
    s.layers.EndLayerEffects();
    s.layers.Update();
    s.layers.Update();
    SetFrameTime(20);
}
BENCHMARK(BM_EffectFrame)->DenseRange(1, 7)->Unit(benchmark::kMicrosecond);

// The effect's own drawing, one full-screen source into a full-screen destination.
void BM_EffectApply(benchmark::State& state)
{
    Scene& s = Shared();
    const int kind = static_cast<int>(state.range(0));
    QRuleTable rules;
    rules.Register(200, EnginePath(s.rule), 64);
    rules.Prepare(200, kW, kH);
    CDIBSurface32 source, dest;
    source.GetImpl()->CreateAndFill(kW, kH, 0x336699);
    dest.GetImpl()->CreateAndClear(kW, kH);
    QLayerEffect effect;
    effect.Set(kind, 0, 0, 0, EffectOptions(kind));
    effect.SetRuleTable(&rules);
    effect.Start();
    effect.m_ApplyRate = 512;
    effect.m_PhaseRate = 300;
    for (auto _ : state)
        effect.Apply(dest, source);
}
BENCHMARK(BM_EffectApply)->DenseRange(1, 7)->Unit(benchmark::kMicrosecond);

// The layers of n effects as a script might queue them: spread over the layers in no order,
// with ties everywhere.
int EffectLayer(int i) { return static_cast<int>((static_cast<unsigned>(i) * 2654435761u >> 7) % 1000u); }

// "@LFS" of n pending effects: they become active and their draw order is sorted. Queuing them
// again ("@LFA" each) is not timed.
void BM_ApplyManyEffects(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QLayerEffectList list;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            list.Add(EffectLayer(i), QLayerEffect::kSway, 0, 0, 500, {3, 3});
        state.ResumeTiming();
        list.Apply();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ApplyManyEffects)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

// The game core as the layer manager asks it during a long draw: a clock read per question,
// as its watch for Esc and the close box does before its first look.
class CClockReadingCore : public CIdleSystemCore {
public:
    bool IsEndAsked() override { return ClockNowMs() == 0xFFFFFFFFu; }
};

// An idle frame of the two layers drawn through n sways on layers 0 and 1: each effect is one
// full-screen shifted copy, and the manager asks the game core before each one.
void BM_FrameOfManyEffects(benchmark::State& state)
{
    Scene& s = Shared();
    const int n = static_cast<int>(state.range(0));
    CClockReadingCore core;
    QSystemCore* previous = SetSystemCore(&core);
    for (int i = 0; i < n; ++i)
        s.layers.AddLayerEffect(i % 2, QLayerEffect::kSway, 0, 0, 500, {3, 3});
    s.layers.ApplyLayerEffects();
    for (auto _ : state)
        s.layers.Update();
    state.SetItemsProcessed(state.iterations() * n);
    s.layers.EndLayerEffects();
    s.layers.Update();
    s.layers.Update();
    SetSystemCore(previous);
}
BENCHMARK(BM_FrameOfManyEffects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Decoding one frame of an MPEG-1 clip of the given size and scaling it to 640 x 480.
void BM_MovieFrame(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string clip = TempName(("clip" + std::to_string(w) + ".mpg").c_str());
    MovieClipShape shape;
    shape.width = w;
    shape.height = h;
    shape.frames = 60;
    shape.framesPerSecond = 30;
    shape.toneHz = 440;
    // Moving colour bands: every frame differs everywhere.
    WriteMovieClip(clip, shape, [&](int frame, std::uint32_t* pixels) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[y * w + x] = 0xFF000000u | static_cast<uint32_t>(((x + frame * 4) & 0xFF) << 16) |
                                    static_cast<uint32_t>(((y * 2 + frame) & 0xFF) << 8) |
                                    static_cast<uint32_t>((x ^ y) & 0xFF);
    });
    auto movie = MovieStream::Open(EnginePath(clip));
    CDIBSurface32 screen;
    screen.GetImpl()->CreateAndClear(kW, kH);
    for (auto _ : state) {
        if (!movie->NextFrame()) {
            movie->SeekMs(0);
            movie->NextFrame();
        }
        movie->DrawFrame(screen.GetImpl()->GetPixels(), kW, kW, kH);
    }
    std::remove(clip.c_str());
}
BENCHMARK(BM_MovieFrame)->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
