// BlockTuner [Game.qls]: sets up the block game of a game folder. Without an argument it asks
// for the file with the picker.
#include <optional>
#include <string>

#include "platform/runtime/WriteFailureSignals.h"
#include "tools/blocktuner/forms/TfmMain.h"

int main(int argc, char** argv)
{
    FailWritesInsteadOfSignalling();
    TfmMain fmMain;
    return fmMain.Execute(argc > 1 ? std::optional<std::string>(argv[1]) : std::nullopt);
}
