/*
 * Holds the frame-rounding and byte-to-time helpers that the readers share, and the loop walk of
 * CLoopingPCMReader. A derived reader supplies Fill and SeekFrame, and ReadLooped drives them. It
 * tracks m_Delivered as the output position so that it can tell when a read has crossed the loop
 * end or the end of the data.
 */
#include "sound/readers/PCMReader.h"

#include <algorithm>

#include "platform/runtime/ThreadEndCheck.h"

std::uint32_t AlignToFrames(std::uint64_t count, const WAVEFORMATEX* format)
{
    if (!format || format->nBlockAlign == 0)
        return 0;
    const std::uint64_t aligned = count / format->nBlockAlign * format->nBlockAlign;
    // The result is also capped at the largest whole-frame count that fits 32 bits. Count 10 with
    // block align 4 gives 8, and with block align 6 the cap is 4294967292.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(aligned, 0xFFFFFFFFu / format->nBlockAlign * format->nBlockAlign));
}

std::uint32_t FormatBytesToMilliseconds(std::uint32_t bytes, const WAVEFORMATEX* format)
{
    if (!format || format->nAvgBytesPerSec == 0)
        return 0;
    // The 64-bit product keeps large counts from overflowing: 176400 bytes at 176400 bytes a
    // second give 1000 ms.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(bytes) * 1000 / format->nAvgBytesPerSec);
}

bool CLoopingPCMReader::SetLoop(bool loop)
{
    const bool old = m_Loop;
    m_Loop = loop;
    return old;
}

void CLoopingPCMReader::SetLoopRange(std::int32_t startFrame, std::int32_t endFrame)
{
    // Stored as given; ReadLooped decides whether the pair forms a range.
    m_LoopStart = startFrame;
    m_LoopEnd = endFrame;
}

std::uint32_t CLoopingPCMReader::ReadLooped(void* out, std::uint32_t count, std::uint32_t blockAlign)
{
    const std::int64_t align = blockAlign;
    auto* buffer = static_cast<std::uint8_t*>(out);
    if (!buffer || align == 0)
        return 0;
    count = static_cast<std::uint32_t>(count / align * align);
    if (count == 0)
        return 0;
    // A range needs an end after its start; anything else loops the whole data.
    const bool ranged = m_LoopEnd > 0 && m_LoopEnd > m_LoopStart && m_LoopStart >= 0;
    const std::int64_t endByte = static_cast<std::int64_t>(m_LoopEnd) * align;
    const std::int64_t startByte = static_cast<std::int64_t>(m_LoopStart) * align;

    std::int64_t delivered = Fill(buffer, count);
    m_Delivered += delivered;
    for (;;) {
        // For example, block align 4 and frames 100..200 give bytes 400..800. At m_Delivered 700,
        // a 400-byte read takes m_Delivered to 1100, so delivered is cut to 100. The rest is then
        // filled from frame 100, and m_Delivered becomes 700. The check runs again, so a fill that
        // crosses the end once more is cut again.
        if (ranged && m_Loop && m_Delivered > endByte) {
            // Past the loop end: cut back to it and go on from the loop start.
            delivered = std::max<std::int64_t>(0, delivered + endByte - m_Delivered);
            if (IsThreadEndAsked())
                return static_cast<std::uint32_t>(delivered);
            SeekFrame(static_cast<std::uint32_t>(m_LoopStart));
            const std::uint32_t n = Fill(buffer + delivered, count - static_cast<std::uint32_t>(delivered));
            m_Delivered = startByte + n;
            delivered += n;
            continue;
        }
        // A read the thread's end cut short is not started over.
        if (delivered == count || !m_Loop || IsThreadEndAsked())
            return static_cast<std::uint32_t>(delivered);
        // The data ended before the count: go on from frame 0.
        SeekFrame(0);
        const std::uint32_t n = Fill(buffer + delivered, count - static_cast<std::uint32_t>(delivered));
        m_Delivered = n;
        delivered += n;
        // Data that gives nothing even from frame 0 ends the walk instead of seeking forever.
        if (n == 0)
            return static_cast<std::uint32_t>(delivered);
    }
}
