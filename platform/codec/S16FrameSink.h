#pragma once
// Decoded libav frames turned into 16-bit interleaved PCM of a fixed channel count (1 or 2)
// and rate (libswresample), queued as bytes until they are taken. Internal to platform/codec.
#include <cstdint>
#include <vector>

struct AVFrame;
struct SwrContext;

class S16FrameSink {
public:
    S16FrameSink(int channels, int rate);
    ~S16FrameSink();
    S16FrameSink(const S16FrameSink&) = delete;
    S16FrameSink& operator=(const S16FrameSink&) = delete;

    // Converts and queues a frame; false when it cannot be converted.
    bool Push(const AVFrame* frame);
    // Queues what the resampler still holds (at the end of the stream).
    void Drain();
    // Takes up to count bytes (whole frames) from the queue; returns the bytes taken.
    std::uint32_t Pop(void* dest, std::uint32_t count);
    // Drops up to frames queued frames.
    void Drop(std::uint64_t frames);
    // Forgets the queue and the resampler's state (after a seek).
    void Clear();

    std::uint64_t QueuedFrames() const { return (m_Bytes.size() - m_ReadOffset) / BlockAlign(); }
    std::uint32_t BlockAlign() const { return static_cast<std::uint32_t>(2 * m_Channels); }

private:
    bool Prepare(const AVFrame* frame);
    void Compact();

    const int m_Channels;
    const int m_Rate;
    SwrContext* m_Swr = nullptr;
    // What the resampler was set up for.
    int m_InFormat = -1;
    int m_InRate = 0;
    int m_InChannels = 0;
    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_ReadOffset = 0;
};
