// The project file as the game core reads it at start-up: the image is "Game.qls" of a scratch
// folder, read by QProjectSettings::LoadDefinition into the settings, the paths and the four
// game-core fields.
#include <cstdint>
#include <string>

#include "core/paths/QEnvPath.h"
#include "core/settings/QProjectSettings.h"
#include "harness/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    if (!WriteFuzzFile("Game.qls", {data, size}))
        return 0;
    QEnvPath env;
    env.GameQlsPath = FuzzEngineFolder() + "\\Game.qls";
    QProjectSettings settings;
    std::string cursor;
    std::string caption;
    int width = 640;
    int height = 480;
    settings.LoadDefinition(env, cursor, caption, width, height);
    return 0;
}
