#include "sound/readers/PCMReader.h"

#include <algorithm>

std::uint32_t AlignToFrames(std::uint64_t count, const WAVEFORMATEX* format)
{
    if (!format || format->nBlockAlign == 0)
        return 0;
    const std::uint64_t aligned = count / format->nBlockAlign * format->nBlockAlign;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(aligned, 0xFFFFFFFFu / format->nBlockAlign * format->nBlockAlign));
}

std::uint32_t FormatBytesToMilliseconds(std::uint32_t bytes, const WAVEFORMATEX* format)
{
    if (!format || format->nAvgBytesPerSec == 0)
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(bytes) * 1000 / format->nAvgBytesPerSec);
}

std::uint32_t ReadLooped(CLoopedFill& fill, std::uint8_t* buffer, std::uint32_t count, const LoopSettings& loop,
                         std::int64_t& counter)
{
    const std::int64_t align = loop.blockAlign;
    if (!buffer || align == 0)
        return 0;
    count = static_cast<std::uint32_t>(count / align * align);
    if (count == 0)
        return 0;
    // A range needs an end after its start; anything else loops the whole data.
    const bool ranged = loop.endFrame > 0 && loop.endFrame > loop.startFrame && loop.startFrame >= 0;
    const std::int64_t endByte = static_cast<std::int64_t>(loop.endFrame) * align;
    const std::int64_t startByte = static_cast<std::int64_t>(loop.startFrame) * align;

    std::int64_t delivered = fill.Fill(buffer, count);
    counter += delivered;
    for (;;) {
        if (ranged && loop.loop && counter > endByte) {
            // Past the loop end: cut back to it and go on from the loop start.
            fill.SeekFrame(static_cast<std::uint32_t>(loop.startFrame));
            delivered = std::max<std::int64_t>(0, delivered + endByte - counter);
            const std::uint32_t n = fill.Fill(buffer + delivered, count - static_cast<std::uint32_t>(delivered));
            counter = startByte + n;
            delivered += n;
            continue;
        }
        if (delivered == count || !loop.loop)
            return static_cast<std::uint32_t>(delivered);
        // The data ended before the count: go on from frame 0.
        fill.SeekFrame(0);
        const std::uint32_t n = fill.Fill(buffer + delivered, count - static_cast<std::uint32_t>(delivered));
        counter = n;
        delivered += n;
        if (n == 0)
            return static_cast<std::uint32_t>(delivered);
    }
}
