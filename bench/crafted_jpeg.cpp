// Loading a crafted progressive JPEG against an honest one of about the same size (520 KB),
// each into a heap surface as a layer loads its picture: the thread's CPU time of one load and
// the resident memory it added at its peak. Each load runs in a child process of its own
// (forked from the benchmark), so that no heap left by an earlier one hides what it takes; the
// child measures and reports through a pipe.
//
// The crafted files claim 16000 x 16000 (which their size pays for under the pixel rule) and
// hold scans that are each one end-of-band run over every block, padded with comments to
// 520 KB: 1,500 scans (refused by the scan bound), as many as the bound lets through (the most
// such a file can cost now), and one (what the pixel rule alone lets such a file cost).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/ChildLoadCost.h"
#include "bench/ScratchFolder.h"
#include "graphics/surface/DIBSurface32.h"
#include "platform/fs/HostPath.h"
#include "platform/picture/PictureClaims.h"
#include "platform/picture/PictureEncoder.h"
#include "support/CraftedJpeg.h"

namespace {

constexpr std::size_t kFileBytes = 520 * 1024;

const CBenchScratchFolder& Scratch()
{
    static const CBenchScratchFolder folder("qlsjpeg");
    return folder;
}


std::size_t WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(Scratch().Host(name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
    return bytes.size();
}

// A photo-like picture (smooth shading under fine noise) of 1024 x 768 at quality 92: about
// 520 KB, the size of the crafted files.
std::string Honest(std::size_t* size)
{
    QDecodedPicture picture{1024, 768, {}};
    std::mt19937 random(11);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t n = random() % 64;
            const std::uint32_t r = (x / 4 + n) & 0xFF, g = (y / 3 + n) & 0xFF, b = ((x + y) / 7 + n) & 0xFF;
            picture.pixels.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
    std::vector<std::uint8_t> jpeg;
    if (!EncodePicture(picture, QPictureFormat::Jpeg, jpeg, 92))
        std::abort();
    *size = WriteBytes("honest.jpg", jpeg);
    return Scratch().Engine("honest.jpg");
}

std::string Crafted(int scans, std::size_t* size)
{
    CraftedJpeg jpeg;
    jpeg.width = 16000;
    jpeg.height = 16000;
    jpeg.scans = scans;
    jpeg.dcScan = false;
    jpeg.padTo = kFileBytes;
    const std::string name = "scans" + std::to_string(scans) + ".jpg";
    *size = WriteBytes(name, jpeg.Bytes());
    return Scratch().Engine(name);
}

// SDL2_image opens the JPEG library on its first JPEG: done once here, before the children, so
// that no load measures it.
void WarmUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CraftedJpeg small;
    WriteBytes("small.jpg", small.Bytes());
    CDIBSurface32 surface;
    if (surface.Load(Scratch().Engine("small.jpg"), false) != 0)
        std::abort();
}

void Report(benchmark::State& state, const std::string& name, std::size_t size)
{
    WarmUp();
    ReportLoadInChild(
        state,
        [&name] {
            return std::function<bool()>([&name] {
                CDIBSurface32 surface;
                return surface.Load(name, false) == 0;
            });
        },
        static_cast<double>(size));
    state.counters["file_KB"] = static_cast<double>(size) / 1024;
}

void BM_HonestJpeg(benchmark::State& state)
{
    std::size_t size = 0;
    const std::string name = Honest(&size);
    Report(state, name, size);
}

void BM_CraftedJpeg1500Scans(benchmark::State& state)
{
    std::size_t size = 0;
    const std::string name = Crafted(1500, &size);
    Report(state, name, size);
}

void BM_CraftedJpegAtTheScanBound(benchmark::State& state)
{
    std::size_t size = 0;
    const std::string name = Crafted(static_cast<int>(kMaxJpegScans), &size);
    Report(state, name, size);
}

void BM_CraftedJpegOneScan(benchmark::State& state)
{
    std::size_t size = 0;
    const std::string name = Crafted(1, &size);
    Report(state, name, size);
}

}  // namespace

BENCHMARK(BM_HonestJpeg)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftedJpeg1500Scans)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftedJpegAtTheScanBound)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftedJpegOneScan)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
