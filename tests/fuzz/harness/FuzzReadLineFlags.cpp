// The read-line flags file: the image is "Game.IPL" of a scratch folder, loaded by QPassedLine;
// every recorded file is then registered again (with its own and another line count), its
// flags asked and set, and the record saved and loaded once more.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/services/EnvPath.h"
#include "harness/FuzzSupport.h"
#include "script/passed/QPassedLine.h"

namespace {

constexpr int kLargestFiles = 64;   // recorded files looked at
constexpr std::int32_t kLines = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    if (!WriteFuzzFile("Game.IPL", {data, size}))
        return 0;
    SetReadLineFlagsPath(FuzzEngineFolder() + "\\Game.IPL");
    QPassedLine record;
    record.Load();
    std::vector<std::string> names;
    for (int i = 0; i < record.GetFileCount() && i < kLargestFiles; ++i)
        names.push_back(record.GetFileName(i));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int index = record.AddFile(names[i], i % 2 ? kLines : static_cast<std::int32_t>(i));
        for (std::int32_t line = -1; line <= kLines; line += 7) {
            record.IsPassed(index, line);
            record.SetPassed(index, line);
        }
    }
    record.IsPassed(-1, 0);
    record.IsPassed(record.GetFileCount(), 0);
    record.Save();
    record.Load();
    SetReadLineFlagsPath({});
    return 0;
}
