#pragma once
// For our own loops over large memory (the pixels of a picture, an unpacked stream): the thread's
// end check (ThreadEndCheck.h) asked once for every kEndAskStrideBytes of work done, so that a
// loop over gigabytes stops within milliseconds of an end, while one over a few megabytes never
// asks. A look costs a clock read on the game's thread, an atomic load on a watched one.
#include <cstddef>

#include "platform/runtime/ThreadEndCheck.h"

inline constexpr std::size_t kEndAskStrideBytes = std::size_t{4} << 20;

class CEndAskStride {
public:
    // Counts bytes of work done; true when a stride filled up and the end is asked.
    bool Step(std::size_t bytes)
    {
        m_Done += bytes;
        if (m_Done < kEndAskStrideBytes)
            return false;
        m_Done = 0;
        return IsThreadEndAsked();
    }

private:
    std::size_t m_Done = 0;
};

// Runs each(y) for the rows 0 .. rows - 1 of rowBytes each, asking between them as above; false
// when it stopped at an end before the last row.
template <class Row>
bool ForEachRowUntilEnd(int rows, std::size_t rowBytes, Row&& each)
{
    CEndAskStride stride;
    for (int y = 0; y < rows; ++y) {
        if (y > 0 && stride.Step(rowBytes))
            return false;
        each(y);
    }
    return true;
}
