#include "script/value/StringBound.h"

#include <atomic>
#include <string>

#include "foundation/debug/DebugReport.h"

namespace {

// A runaway script repeats the refusal every frame: the terminal gets it once a run, the debug
// window every time.
std::atomic<bool> s_StringTooLongTold{false};

} // namespace

void ReportStringTooLong()
{
    ReportErrorOnTerminalOnce(s_StringTooLongTold,
                              "文字列が長すぎます(" + std::to_string(kMaxStringBytes) + " バイトまで).");
}

void ResetStringTooLongReportForTest()
{
    s_StringTooLongTold = false;
}
