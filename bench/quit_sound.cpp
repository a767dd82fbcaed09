// A quit while the player opens or first reads its music: a 12 MB MP3 (300 s at 320 kbit/s)
// from a slow disk (each read of it waits 200 ms, as from a slow network mount: the preloaded
// tests/support/SlowDisk.c), and a chained Ogg Vorbis file of 20,000 one-frame links (53 MB)
// quit while its links are counted and while its first buffer fills; against a plain game quit
// at the same moment (the anchor). And the chain's open alone, in a child process: the resident
// memory it adds at its peak against the bound of 4 times the file and 64 MB, with
// libvorbisfile's own open of the whole chain beside it.
#include "bench/ChildLoadCost.h"
#include "bench/PlayerQuit.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <string>

#include "platform/fs/HostPath.h"
#include "sound/readers/OggPCMReader.h"
#include "tests/support/OggVorbisMaker.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SilentMp3.h"

namespace {

constexpr int kChainLinks = 20000;

const std::string& Chain()
{
    static const std::string chain = ManyLinkOggChain(kChainLinks);
    return chain;
}

// The plays of one benchmark on a slow disk (the player inherits the variables): each read of a
// file of a megabyte or more waits delayMs first.
class CSlowDisk {
public:
    explicit CSlowDisk(int delayMs)
        : m_Delay(std::to_string(delayMs)), m_Preload("LD_PRELOAD", QLS_BENCH_SLOW_DISK),
          m_Ms("QLS_SLOW_DISK_MS", m_Delay.c_str()), m_From("QLS_SLOW_DISK_FROM", "1048576")
    {
    }

private:
    std::string m_Delay;
    ScopedEnv m_Preload;
    ScopedEnv m_Ms;
    ScopedEnv m_From;
};

// A game whose start script plays the music file and waits ten minutes.
std::function<void(const std::filesystem::path&)> MusicGame(const std::string& file, const std::string* bytes)
{
    return [file, bytes](const std::filesystem::path& game) {
        bench_quit::WriteBytes(game / "Game.qls", "$GSS = \"G\\Start.qsn\"\r\n");
        bench_quit::WriteBytes(game / "Start.qsn", "@SMD \"G\\" + file + "\"\r\n@CWT 600000\r\n@CED\r\n");
        if (bytes)
            bench_quit::WriteBytes(game / file, *bytes);
    };
}

void BM_PlainWaitingGame(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = [](const std::filesystem::path& game) {
                                 bench_quit::WriteBytes(game / "Game.qls", "$GSS = \"G\\Start.qsn\"\r\n");
                                 bench_quit::WriteBytes(game / "Start.qsn", "@CWT 600000\r\n@CED\r\n");
                             },
                             .quitAfter = 1.0});
}

void BM_Mp3Of12MBFromASlowDisk(benchmark::State& state)
{
    static const std::string mp3 = SilentMp3(11500, 320);
    CSlowDisk slow(200);
    ReportPlayerQuit(state, {.make = MusicGame("Long.mp3", &mp3), .quitAfter = 1.0});
}

void BM_OggChainOf20000LinksQuitWhileCounted(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = MusicGame("Chain.ogg", &Chain()), .quitAfter = 1.0});
}

void BM_OggChainOf20000LinksQuitWhileTheFirstBufferFills(benchmark::State& state)
{
    ReportPlayerQuit(state, {.make = MusicGame("Chain.ogg", &Chain()), .quitAfter = 8.0});
}

// The chain's file in a scratch folder, as the engine names it.
const std::string& ChainFile()
{
    static const CBenchScratchFolder folder("qlschain");
    static const std::string name = [] {
        bench_quit::WriteBytes(folder.Path() / "chain.ogg", Chain());
        std::string engine;
        if (!HostToEnginePath((folder.Path() / "chain.ogg").string(), engine))
            std::abort();
        return engine;
    }();
    return name;
}

// The file's size and the bound of what an open may take: 4 times the file and 64 MiB.
void ReportBound(benchmark::State& state)
{
    const double bound = 4.0 * static_cast<double>(Chain().size()) + 64.0 * (1 << 20);
    state.counters["file_MB"] = static_cast<double>(Chain().size()) / 1e6;
    state.counters["bound_MB"] = bound / 1e6;
}

void BM_OggChainOf20000LinksOpen(benchmark::State& state)
{
    const std::string& name = ChainFile();  // written here, not in the child
    ReportLoadInChild(state, [&name] {
        return std::function<bool()>([&name] {
            COggPCMReader reader;
            return reader.Open(name.c_str());
        });
    }, static_cast<double>(Chain().size()));
    ReportBound(state);
}

// libvorbisfile's own open of the whole chain, from the file's image in memory.
struct CImage {
    const std::string* bytes;
    std::size_t at = 0;
};

void BM_OggChainOf20000LinksOpenedWholeByLibvorbisfile(benchmark::State& state)
{
    ReportLoadInChild(state, [] {
        return std::function<bool()>([] {
            const std::string image = Chain();  // the image the reader holds
            CImage source {&image};
            const ov_callbacks callbacks = {
                [](void* dest, std::size_t size, std::size_t count, void* from) -> std::size_t {
                    auto* s = static_cast<CImage*>(from);
                    const std::size_t n = std::min(size * count, s->bytes->size() - std::min(s->at, s->bytes->size()));
                    std::memcpy(dest, s->bytes->data() + s->at, n);
                    s->at += n;
                    return n / size;
                },
                [](void* from, ogg_int64_t offset, int whence) -> int {
                    auto* s = static_cast<CImage*>(from);
                    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<std::int64_t>(s->at)
                                                                                          : static_cast<std::int64_t>(s->bytes->size());
                    s->at = static_cast<std::size_t>(base + offset);
                    return 0;
                },
                nullptr,
                [](void* from) -> long { return static_cast<long>(static_cast<CImage*>(from)->at); }};
            OggVorbis_File vorbis;
            const bool opened = ov_open_callbacks(&source, &vorbis, nullptr, 0, callbacks) == 0;
            if (opened)
                ov_clear(&vorbis);
            return opened;
        });
    }, static_cast<double>(Chain().size()));
    ReportBound(state);
}

} // namespace

QLS_PLAYER_QUIT(BM_PlainWaitingGame);
QLS_PLAYER_QUIT(BM_Mp3Of12MBFromASlowDisk);
QLS_PLAYER_QUIT(BM_OggChainOf20000LinksQuitWhileCounted);
QLS_PLAYER_QUIT(BM_OggChainOf20000LinksQuitWhileTheFirstBufferFills);
BENCHMARK(BM_OggChainOf20000LinksOpen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OggChainOf20000LinksOpenedWholeByLibvorbisfile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
