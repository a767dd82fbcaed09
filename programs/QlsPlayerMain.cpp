/*
 * Runs the player with the command line and returns its result through EndAheadOfLeftWork.
 */
#include "core/shell/QlsPlayerApp.h"
#include "platform/runtime/WatchedWork.h"
#include "platform/runtime/WriteFailureSignals.h"

int main(int argc, char** argv)
{
    FailWritesInsteadOfSignalling();
    return EndAheadOfLeftWork(RunQlsPlayer(argc, argv));
}
