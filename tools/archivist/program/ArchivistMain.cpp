// Archivist: packs one game folder into one archive the runtime plays in its place.
//   Archivist <folder>   packs the folder into <folder>.dat beside it
//   Archivist            chooses the folder in a picker first
#include "platform/runtime/WriteFailureSignals.h"
#include "tools/archivist/app/ArchivistApp.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    FailWritesInsteadOfSignalling();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CArchivistReporter reporter;
    return RunArchivist(arguments, reporter);
}
