// The engine log: last message, and a dated line in "ErrorLog.txt" in file mode.
#include "foundation/log/ErrorLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "foundation/paths/FilePaths.h"
#include "platform/fs/HostFile.h"
#include "platform/text/Cp932LeadByte.h"

// Constant-initialised, so static constructors of other files may log before any code runs.
constinit CErrorLog g_ErrorLog;

namespace {

// The longest prefix of text within limit bytes that does not split a double-byte character.
std::size_t CutLength(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t i = 0;
    while (i < limit) {
        std::size_t step = IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > limit)
            break;
        i += step;
    }
    return i;
}

} // namespace

int CErrorLog::Printf(const char* format, ...)
{
    // Formatted into a local buffer: other threads may log at the same time.
    char buffer[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    va_end(args);
    std::string text;
    if (n > static_cast<int>(kMaxMessage)) {
        // Too long: format whole, then cut at a character boundary.
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(CutLength(text.substr(0, static_cast<std::size_t>(n)), kMaxMessage));
    } else if (n > 0) {
        text.assign(buffer, static_cast<std::size_t>(n));
    }
    va_end(again);
    return Write(text);
}

int CErrorLog::WriteInt(int value)
{
    return Printf("%d", value);
}

int CErrorLog::Write(const std::string& text)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d : ", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    std::string line = stamp;
    line.append(text, 0, CutLength(text, kMaxLine - 1 - line.size()));
    line += '\n';

    std::lock_guard lock(m_Lock);
    m_LastMessage = text;
    if (m_Mode != 1)
        return 0;
    // Opened the way the file layer opens a file for writing (the name resolved against the
    // base folder), straight on the host stream: the file layer reports its own failures here.
    std::FILE* file = OpenHostStream(MakeFullPath("ErrorLog.txt"), "aw+");
    if (!file)
        return 1;
    const bool printed = std::fputs(line.c_str(), file) >= 0;
    const bool closed = std::fclose(file) == 0;
    return (printed && closed) ? 0 : 1;
}

int CErrorLog::SetMode(int mode)
{
    std::lock_guard lock(m_Lock);
    m_Mode = mode;
    return 0;
}

std::string CErrorLog::GetLastMessage()
{
    std::lock_guard lock(m_Lock);
    return m_LastMessage;
}
