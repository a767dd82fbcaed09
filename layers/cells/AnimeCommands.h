#pragma once
// The fourteen commands of the animation programs, looked up by command number. A handler
// reads the evaluated arguments of the line (file.Argument) through the handle's own scope.
#include <cstdint>

class QAnimeHandle;
class QCellControl;
class QScriptFile;

// What the step does after a handler.
enum class AnimeStep {
    Continue,
    End,  // the handler removed the animation: the step must not touch it again
};

using AnimeCommand = AnimeStep (*)(QCellControl& control, int handle, QAnimeHandle& anime, QScriptFile& file);

// The handler of a command number (0-17575), null for every other command.
AnimeCommand FindAnimeCommand(std::int32_t number);
