/*
 * Gives every harness a debug window that drops its lines and one scratch folder per process, made
 * under the temp directory on first use, mapped to an engine path and removed at exit;
 * WriteFuzzFile puts each input there as a host file that readers open by its engine path.
 */
#include "harness/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "foundation/debug/DebugWindow.h"
#include "platform/fs/HostPath.h"

namespace {

class DroppedLines : public IDebugLineSink {
public:
    void Out(std::string_view) override {}
    bool IsClosed() const override { return false; }
};

struct ScratchFolder {
    std::string host;
    std::string engine;

    ScratchFolder()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the new folder's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "qls-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("qls fuzz: mkdtemp");
            std::abort();
        }
        host = pattern;
        if (!HostToEnginePath(host, engine)) {
            std::fprintf(stderr, "qls fuzz: no engine path for %s\n", host.c_str());
            std::abort();
        }
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(host, ignored);
    }
};

ScratchFolder& Scratch()
{
    // Built on the first call from either getter; its destructor at normal exit removes the
    // folder.
    static ScratchFolder folder;
    return folder;
}

}  // namespace

void QuietFuzzReports()
{
    static const bool installed = [] {
        SetDebugWindowFactory([] { return std::make_unique<DroppedLines>(); });
        return true;
    }();
    (void)installed;
}

const std::string& FuzzHostFolder() { return Scratch().host; }
const std::string& FuzzEngineFolder() { return Scratch().engine; }

bool WriteFuzzFile(const std::string& name, std::span<const std::uint8_t> bytes)
{
    const std::string path = FuzzHostFolder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty input still leaves an empty file, since "wb" truncates it.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
