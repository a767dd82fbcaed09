// Picture loading (640x480 JPEG, 24-bit BMP, LZSS .qga) and presentation of a 640x480 back
// buffer (whole frame against a dirty rectangle, and a frame that did not change) through
// SDL's software renderer.
#include "bench/ScratchFolder.h"
#include "foundation/archive/LzssEncoder.h"
#include "foundation/paths/FilePaths.h"
#include "graphics/surface/DIBSurface32.h"
#include "platform/fs/HostPath.h"
#include "platform/picture/PictureEncoder.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/window/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A game-like picture: smooth gradients with light noise and a few flat areas.
QDecodedPicture MakePicture()
{
    QDecodedPicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    // The fixed seed builds every run and every file from the same pixels.
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Tiles of 80 x 60 whose column plus row is a multiple of 5 get no noise. For example,
            // x = 85, y = 250 is tile (1, 4), so that pixel is flat.
            const bool flat = (x / 80 + y / 60) % 5 == 0;
            const std::uint32_t noise = flat ? 0 : random() % 8;
            // Red follows x, green follows y and blue follows x + y. The & 0xFF wraps values that
            // noise pushes past 255; for example, red at x = 639 is 254 plus noise.
            const std::uint32_t r = (x * 255 / kWidth + noise) & 0xFF, g = (y * 255 / kHeight + noise) & 0xFF,
                                b = ((x + y) / 5 + noise) & 0xFF;
            // Opaque ARGB, with blue in the low byte.
            picture.pixels.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
    return picture;
}

// Writes the value little-endian, low byte first; both file builders below use it.
void Put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes MakeBmp(const QDecodedPicture& picture)
{
    // The header is 54 bytes (14 file plus 40 info). Rows of 1920 bytes need no padding, so the
    // file is 54 + 1920 * 480 = 921,654 bytes.
    Bytes out{'B', 'M'};
    const std::uint32_t stride = kWidth * 3;
    Put32(out, 54 + stride * kHeight);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, kHeight);
    // One plane at 24 bits per pixel. The six zero words after it leave compression off and the
    // remaining fields unset.
    out.insert(out.end(), {1, 0, 24, 0});
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    // A positive height means rows are stored bottom-up, so y runs backwards. Each pixel is
    // written as blue, green, red.
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y * kWidth + x)];
            out.insert(out.end(), {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                                   static_cast<std::uint8_t>(p >> 16)});
        }
    return out;
}

Bytes MakeQga(const QDecodedPicture& picture)
{
    Bytes raw;
    // The raw pixels are 640 * 480 * 4 = 1,228,800 bytes, a size recorded in the header beside the
    // compressed count.
    for (const std::uint32_t p : picture.pixels)
        Put32(raw, p);
    auto encoder = std::make_unique<CLzssEncoder>(16);
    std::unique_ptr<std::uint8_t[]> stream;
    std::uint32_t count = 0;
    encoder->LzssEncode(raw.data(), stream, static_cast<std::uint32_t>(raw.size()), count, true);
    // The header is a four-byte tag, width, height, 1, raw size and stream size, followed by the
    // LZSS stream.
    Bytes out{'q', 'g', 'a', 0};
    Put32(out, kWidth);
    Put32(out, kHeight);
    Put32(out, 1);
    Put32(out, static_cast<std::uint32_t>(raw.size()));
    Put32(out, count);
    out.insert(out.end(), stream.get(), stream.get() + count);
    return out;
}

// Writes the three files once into a scratch folder that becomes the base folder.
void PrepareFiles()
{
    // Three benchmarks call this; the flag makes only the first call write the files.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static, so the folder lives for the rest of the process, past this call.
    static const CBenchScratchFolder scratch("qls_bench_pictures");
    const fs::path& dir = scratch.Path();
    const QDecodedPicture picture = MakePicture();
    Bytes jpeg;
    EncodePicture(picture, QPictureFormat::Jpeg, jpeg, 90);
    auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("title.jpg", jpeg);
    write("title.bmp", MakeBmp(picture));
    write("title.qga", MakeQga(picture));
    std::string base;
    // The engine path gets a trailing backslash so the bare names given to Load are found in this
    // folder.
    HostToEnginePath(dir.string(), base);
    SetCurrentDirectoryPath(base + "\\");
}

void Load(benchmark::State& state, const char* name)
{
    PrepareFiles();
    CDIBSurface32 surface;
    for (auto _ : state) {
        if (surface.Load(name, false) != 0)
            state.SkipWithError("load failed");
        // Keeps the decoded pixels live so the load cannot be optimized away.
        benchmark::DoNotOptimize(surface.GetImpl()->GetPixels());
    }
}

void BM_LoadJpeg(benchmark::State& state) { Load(state, "title.jpg"); }
void BM_LoadBmp24(benchmark::State& state) { Load(state, "title.bmp"); }
void BM_LoadQgaLzss(benchmark::State& state) { Load(state, "title.qga"); }
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadQgaLzss)->Unit(benchmark::kMillisecond);

// One frame: upload (whole frame or a 160x120 dirty rectangle) and present. The frames
// alternate between two pictures that differ in every pixel, so each one is a change;
// with still, the same picture every time: compared, neither uploaded nor shown.
void Present(benchmark::State& state, QPresentArea area, bool still = false)
{
    if (!InitWindowSystem()) {
        state.SkipWithError("no video");
        return;
    }
    CPlatformWindowDesc desc;
    desc.clientWidth = kWidth;
    desc.clientHeight = kHeight;
    desc.visible = true;
    auto window = CreatePlatformWindow(desc);
    auto presenter = window ? CreateScreenPresenter(window.get()) : nullptr;
    if (!presenter || !presenter->SetMode(kWidth, kHeight, false)) {
        state.SkipWithError("no presenter");
        return;
    }
    const QDecodedPicture picture = MakePicture();
    // Flipping the low bit of each channel makes every pixel differ while the picture looks the
    // same.
    std::vector<std::uint32_t> other = picture.pixels;
    for (std::uint32_t& pixel : other)
        pixel ^= 0x010101;
    const std::uint32_t* frames[2] = {picture.pixels.data(), still ? picture.pixels.data() : other.data()};
    // An untimed whole-frame present comes first, so the timed loop starts from a picture already
    // shown. With still, every timed frame equals that picture.
    presenter->Present(frames[0], kWidth * 4, {0, 0, kWidth, kHeight});
    std::int64_t frame = 0, shown = 0;
    for (auto _ : state)
        shown += presenter->Present(frames[++frame & 1], kWidth * 4, area) ? 1 : 0;
    // The fraction of timed presents that returned true.
    state.counters["shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
    // The presenter, made from the window, is released first; the window is then destroyed on the
    // primary thread.
    presenter.reset();
    RunOnPrimaryThread([&] { window.reset(); });
}

void BM_PresentFullFrame(benchmark::State& state) { Present(state, {0, 0, kWidth, kHeight}); }
// Edges 240 to 400 by 180 to 300 give a 160 x 120 rectangle centred in the frame.
void BM_PresentDirtyRect(benchmark::State& state) { Present(state, {240, 180, 400, 300}); }
void BM_PresentStillFrame(benchmark::State& state) { Present(state, {0, 0, kWidth, kHeight}, true); }
BENCHMARK(BM_PresentFullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentDirtyRect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentStillFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Headless unless a display driver was chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The benchmarks run after this, so the driver choice is already in the environment when they
    // set up video.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
