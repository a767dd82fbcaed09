/*
 * Each thread holds its own check; installing one returns the check it replaced, so a caller can
 * put it back.
 */
#include "platform/runtime/ThreadEndCheck.h"

#include <utility>

namespace {

thread_local std::function<bool()> t_Check;

}  // namespace

std::function<bool()> SetThreadEndCheck(std::function<bool()> check)
{
    return std::exchange(t_Check, std::move(check));
}

bool IsThreadEndAsked()
{
    return t_Check && t_Check();
}
