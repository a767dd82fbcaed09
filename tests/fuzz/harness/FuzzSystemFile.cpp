// The declarations of the project file and the system-generated file, as QEnvPath reads them
// at start-up: the first two bytes give the length of the project file's image ("Game.qls"),
// the rest is the system-generated file ("Game.SGV"). The game scope is then written at exit
// and read once more.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "core/paths/QEnvPath.h"
#include "harness/FuzzSupport.h"
#include "script/scope/QScope.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    FuzzInput input(data, size);
    const std::size_t projectSize = input.Word16();
    const std::span<const std::uint8_t> rest = input.Rest();
    const std::span<const std::uint8_t> project = rest.first(std::min(projectSize, rest.size()));
    const std::span<const std::uint8_t> system = rest.subspan(project.size());
    if (!WriteFuzzFile("Game.qls", project) || !WriteFuzzFile("Game.SGV", system))
        return 0;
    QEnvPath env;
    env.GameQlsPath = FuzzEngineFolder() + "\\Game.qls";
    env.SgvPath = FuzzEngineFolder() + "\\Game.SGV";
    {
        QScope scope;
        env.LoadSystemFile(false, scope);
        env.SaveSystemFile(false, scope);
    }
    QScope again;
    env.LoadSystemFile(false, again);
    return 0;
}
