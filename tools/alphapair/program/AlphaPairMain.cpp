// AlphaPair: makes .qga pictures (colour with per-pixel opacity) from pictures drawn twice,
// over black ("doorb.bmp") and over white ("doorw.bmp").
//   AlphaPair doorb.bmp [more pictures...]   converts each pair into door.QGA beside it
//   AlphaPair                                 chooses one picture in a picker first
#include "platform/runtime/ModulePath.h"
#include "platform/runtime/WriteFailureSignals.h"
#include "tools/alphapair/AlphaPairApp.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    FailWritesInsteadOfSignalling();
    SetHostModulePath(argc > 0 ? argv[0] : nullptr);
    return RunAlphaPair(std::vector<std::string>(argv + 1, argv + argc));
}
