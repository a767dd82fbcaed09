#include "script/value/StringBound.h"

#include <atomic>
#include <string>

#include "foundation/debug/DebugReport.h"

void ReportStringTooLong()
{
    const std::string text = "文字列が長すぎます(" + std::to_string(kMaxStringBytes) + " バイトまで).";
    // A runaway script repeats it every frame: the terminal gets it once, the debug window
    // every time.
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        ReportErrorAlsoOnTerminal(text);
    else
        ReportError(text);
}
