#include "core/shell/QlsPlayerApp.h"
#include "platform/runtime/WriteFailureSignals.h"

int main(int argc, char** argv)
{
    FailWritesInsteadOfSignalling();
    return RunQlsPlayer(argc, argv);
}
