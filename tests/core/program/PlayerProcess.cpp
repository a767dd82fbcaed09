#include "core/program/PlayerProcess.h"

#include "support/ChildProcess.h"

#include <filesystem>

std::string MakePlayFolder(const CTempFolder& folder, const std::string& game, const std::string& name)
{
    std::filesystem::create_symlink(game, folder.Host(name));
    std::filesystem::create_symlink(QLS_PLAYER_PATH, folder.Host(name + ".x86_64"));
    return folder.Host(name + ".x86_64");
}

pid_t StartPlayer(const std::string& program, const std::string& workingFolder, const CPlayerRun& run)
{
    return StartChild(program, {}, workingFolder, run.environment, run.output);
}

int WaitExit(pid_t pid, int seconds)
{
    const std::optional<int> status = WaitChild(pid, seconds);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

CHeadlessRun RunHeadless(const CTempFolder& folder, const std::string& program)
{
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    run.environment["SDL_VIDEODRIVER"] = "dummy";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    CHeadlessRun result;
    const pid_t pid = StartPlayer(program, folder.Host(), run);
    if (pid <= 0)
        return result;
    result.status = WaitExit(pid, 60);
    result.output = folder.Read("output.txt");
    return result;
}
