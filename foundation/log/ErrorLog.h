#pragma once
// The one engine log: keeps the last message and, in file mode (1), appends the line
// "%s %s : %s\n" (MM/DD/YY, HH:MM:SS, text) to "ErrorLog.txt" in the base folder.
// Thread-safe: sound worker threads log too.
#include <mutex>
#include <string>

class CErrorLog {
public:
    CErrorLog() = default;
    virtual ~CErrorLog() = default;
    CErrorLog(const CErrorLog&) = delete;
    CErrorLog& operator=(const CErrorLog&) = delete;

    // Formats printf-style (at most 511 characters are kept) and passes the text to Write.
    virtual int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Printf("%d", value).
    virtual int WriteInt(int value);
    // Keeps the text as the last message; in mode 1 appends the dated line (at most 255
    // characters, line feed included). 0 ok, 1 the file failed to open or take the line.
    virtual int Write(const std::string& text);
    // 1 turns file output on; any other value off. Returns 0.
    virtual int SetMode(int mode);
    virtual std::string GetLastMessage();

    // Largest formatted message and file line, in characters (terminating zero excluded).
    static constexpr std::size_t kMaxMessage = 511;
    static constexpr std::size_t kMaxLine = 255;

private:
    std::mutex m_Lock;  // guards m_LastMessage and the file append
    int m_Mode = 0;
    std::string m_LastMessage;
};

extern CErrorLog g_ErrorLog;
