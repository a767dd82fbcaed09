// Settings files of any size: reading a key, writing one, removing one, and the player's own start
// and end on the file (its user settings read, then written key by key), against reading the same
// bytes whole and splitting them into lines with memchr (the anchor). Each operation runs in a
// child process forked for it (bench/ChildLoadCost.h): the thread's CPU time and the resident
// memory the operation added at its peak. A write's file is a fresh copy of the shape each time.
//
// Shapes: 16 MiB and 62 MiB of short sections ("[S<n>]" and "k<n>=v" lines, CR LF), 64 MiB in one
// line ("k=" and a value), and a settings file as a player has it (15 keys).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/ChildLoadCost.h"
#include "bench/ScratchFolder.h"
#include "core/settings/QProjectSettings.h"
#include "foundation/files/QIniFileOps.h"
#include "platform/fs/HostPath.h"

namespace {

const CBenchScratchFolder& Scratch()
{
    static const CBenchScratchFolder folder("qlsini");
    return folder;
}

struct Shape {
    const char* name;
    std::function<std::string()> make;
};

std::string Sections(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 64);
    for (std::size_t n = 0; text.size() < bytes; ++n)
        text.append("[S").append(std::to_string(n)).append("]\r\nk").append(std::to_string(n)).append("=v\r\n");
    return text;
}

const Shape kShapes[] = {
    {"player", [] {
         return std::string("System.ScreenMode=0\r\nSystem.TextSpeed=5\r\nSystem.MusicMaxVolume=-1200\r\n"
                            "System.VoiceMaxVolume=0\r\nSystem.CDUse=1\r\nSystem.WindowPosX=100\r\n"
                            "System.WindowPosY=80\r\nSystem.SaveLatest=3\r\nGame.Cleared=1\r\nGame.Name=Hero\r\n");
     }},
    {"sections16MiB", [] { return Sections(16u << 20); }},
    {"sections62MiB", [] { return Sections(62u << 20); }},
    {"oneLine64MiB", [] { return "k=" + std::string((64u << 20) - 4, 'v') + "\r\n"; }},
};

// The shape's file (made once) as the host names it.
const std::filesystem::path& ShapeFile(const Shape& shape)
{
    static std::vector<std::pair<const Shape*, std::filesystem::path>> made;
    for (const auto& [which, path] : made)
        if (which == &shape)
            return path;
    std::filesystem::path path = Scratch().Path() / (std::string(shape.name) + ".ini");
    const std::string text = shape.make();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
        std::abort();
    made.emplace_back(&shape, path);
    return made.back().second;
}

// A fresh copy of the shape's file for one operation, as the engine names it.
std::string FreshCopy(const Shape& shape)
{
    const std::filesystem::path copy = Scratch().Path() / "work.ini";
    std::filesystem::copy_file(ShapeFile(shape), copy, std::filesystem::copy_options::overwrite_existing);
    return Scratch().Engine("work.ini");
}

void Measure(benchmark::State& state, const Shape& shape, const std::function<bool(const std::string&)>& operation)
{
    ReportLoadInChild(
        state,
        [&shape, &operation] {
            const std::string file = FreshCopy(shape);
            return [file, &operation] { return operation(file); };
        },
        static_cast<double>(std::filesystem::file_size(ShapeFile(shape))));
}

// The anchor: the bytes read whole and split into lines with memchr.
bool ReadAndSplit(const std::string& file)
{
    std::string host;
    if (!EngineToHostPath(file, host))
        return false;
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f)
        return false;
    const std::size_t size = std::filesystem::file_size(host);
    std::unique_ptr<char[]> bytes(new char[size]);
    const bool read = std::fread(bytes.get(), 1, size, f) == size;
    std::fclose(f);
    std::size_t lines = 0;
    for (const char *at = bytes.get(), *end = at + size; at < end; ++lines) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        at = lf ? static_cast<const char*>(lf) + 1 : end;
    }
    benchmark::DoNotOptimize(lines);
    return read;
}

bool ReadMissingKey(const std::string& file)
{
    std::string value;
    return !QIniFileOps::ReadString(file, "System.TextFont", value);
}

bool WriteNewKey(const std::string& file)
{
    return QIniFileOps::WriteNumber(file, "Game.Score", 12345 * 100000000LL);
}

bool DeleteKey(const std::string& file)
{
    return QIniFileOps::DeleteKey(file, "k1");
}

// What the player does with its settings file in a run: read at the start, written at the end.
bool StartAndEnd(const std::string& file)
{
    QProjectSettings settings;
    settings.LoadUserSettings(file);
    return settings.SaveUserSettings(file, false, std::pair{100, 80});
}

const std::pair<const char*, bool (*)(const std::string&)> kOperations[] = {
    {"Anchor_ReadAndSplit", ReadAndSplit}, {"ReadMissingKey", ReadMissingKey}, {"WriteNewKey", WriteNewKey},
    {"DeleteKey", DeleteKey},           {"StartAndEnd", StartAndEnd},
};

const bool kRegistered = [] {
    for (const Shape& shape : kShapes)
        for (const auto& [name, operation] : kOperations)
            benchmark::RegisterBenchmark((std::string("BM_Settings_") + name + "/" + shape.name).c_str(),
                                         [&shape, operation](benchmark::State& state) {
                                             Measure(state, shape, operation);
                                         })
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
