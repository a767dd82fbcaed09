#pragma once
// A per-process file-size limit for the life of the object, so that write() fails part-way
// with EFBIG (SIGXFSZ is ignored meanwhile). Restores the limit and the signal action after.
#include <signal.h>
#include <sys/resource.h>

class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &m_PreviousAction);
        ::getrlimit(RLIMIT_FSIZE, &m_PreviousLimit);
        rlimit tight = m_PreviousLimit;
        tight.rlim_cur = bytes;
        m_Set = ::setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_PreviousLimit);
        ::sigaction(SIGXFSZ, &m_PreviousAction, nullptr);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsSet() const { return m_Set; }

private:
    struct sigaction m_PreviousAction {};
    rlimit m_PreviousLimit {};
    bool m_Set = false;
};
