#pragma once
// A pipe whose reader has gone, as a launcher's log or `2>&1 | tee log` after a logout ended
// the reader: a write to its end fails with EPIPE, or raises SIGPIPE in a program that does not
// ignore it. Its end is given to a child as stdout and stderr (ChildStart::outputDescriptor).
#include <fcntl.h>
#include <unistd.h>

class CBrokenPipe {
public:
    CBrokenPipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            ::close(ends[0]);
            m_WriteEnd = ends[1];
        }
    }
    ~CBrokenPipe()
    {
        if (m_WriteEnd >= 0)
            ::close(m_WriteEnd);
    }
    CBrokenPipe(const CBrokenPipe&) = delete;
    CBrokenPipe& operator=(const CBrokenPipe&) = delete;

    // The end left, -1 when no pipe could be made.
    int WriteEnd() const { return m_WriteEnd; }

private:
    int m_WriteEnd = -1;
};
