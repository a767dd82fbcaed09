/*
 * Silences libav's own logging once per process, however often called.
 */
#include "platform/movie/LibavLog.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

void QuietLibav()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}
