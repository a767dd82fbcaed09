#include "core/shell/QlsPlayerApp.h"

int main(int argc, char** argv)
{
    return RunQlsPlayer(argc, argv);
}
