#pragma once
// Clips made by the ffmpeg program (Debian's ffmpeg package, which packages.txt installs) for the
// media reader's tests: tiny ones, all in one run where they share their inputs.
#include "support/ChildProcess.h"

#include <unistd.h>

#include <string>
#include <vector>

inline const char* FfmpegProgram()
{
    return "/usr/bin/ffmpeg";
}

// What a test that needs ffmpeg says when it is missing.
inline std::string FfmpegMissing()
{
    return std::string(FfmpegProgram()) + " is missing: install Debian's ffmpeg package (packages.txt; ./test.sh "
                                          "installs what is missing)";
}

inline bool HaveFfmpeg()
{
    return ::access(FfmpegProgram(), X_OK) == 0;
}

// Runs ffmpeg with the arguments in folder (quiet, never asking); true when it wrote everything.
// Its messages go to folder/ffmpeg.txt.
inline bool RunFfmpeg(const std::string& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words {"-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const pid_t pid = StartChild(FfmpegProgram(), words, folder, {}, folder + "/ffmpeg.txt");
    if (pid <= 0)
        return false;
    const std::optional<int> status = WaitChild(pid, 120);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}
