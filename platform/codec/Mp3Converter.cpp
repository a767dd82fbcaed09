// MPEG audio through libmpg123 in feed mode. Gapless trimming is off, so the decoded length
// equals what the frame scan counts.
#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "platform/codec/PcmConverter.h"

namespace {

mpg123_handle* NewFeedHandle(const WAVEFORMATEX& output)
{
    static std::once_flag once;
    // Library setup runs once per process, before the first handle, however many converters are
    // made.
    std::call_once(once, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h)
        return nullptr;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // With gapless trimming off, the decoded length matches what the frame scan counts; the quiet
    // flag keeps the library from printing.
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    // The format set next is the only output the handle is allowed: 16-bit at the given rate and
    // channel count.
    mpg123_format_none(h);
    const int channels = output.nChannels == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_format(h, static_cast<long>(output.nSamplesPerSec), channels, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(h) != MPG123_OK) {
        mpg123_delete(h);
        return nullptr;
    }
    return h;
}

class Mp3Converter : public PcmConverter {
public:
    Mp3Converter(const WAVEFORMATEX& output, mpg123_handle* decoder) : m_Output(output), m_Decoder(decoder) {}

    ~Mp3Converter() override
    {
        mpg123_delete(m_Decoder);
        if (m_Scanner)
            mpg123_delete(m_Scanner);
    }

    const WAVEFORMATEX& OutputFormat() const override { return m_Output; }

    std::uint32_t Convert(const void* source, std::uint32_t count, void* dest, std::uint32_t capacity) override
    {
        if (count > 0)
            mpg123_feed(m_Decoder, static_cast<const unsigned char*>(source), count);
        // Output is asked for in whole frames: capacity 1001 with nBlockAlign 4 gives room 1000.
        const std::uint32_t room = capacity / m_Output.nBlockAlign * m_Output.nBlockAlign;
        std::uint32_t done = 0;
        while (done < room) {
            std::size_t got = 0;
            const int result = mpg123_read(m_Decoder, static_cast<unsigned char*>(dest) + done, room - done, &got);
            done += static_cast<std::uint32_t>(got);
            // A format change, or a read that produced bytes, tries again; MPG123_OK with nothing,
            // a need for more input or an error ends the call with what was done so far.
            if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && got > 0))
                continue;
            break;  // needs more input, or a decoding error ends this call
        }
        return done;
    }

    void Reset() override
    {
        // Closing and reopening the feed drops whatever input and decoded output the handle held.
        mpg123_close(m_Decoder);
        mpg123_open_feed(m_Decoder);
    }

    void ScanFeed(const void* source, std::uint32_t count) override
    {
        // The scan has a handle of its own, made on the first feed, so it never disturbs the
        // playing decoder; if it cannot be made, the feed is ignored.
        if (!m_Scanner && !(m_Scanner = NewFeedHandle(m_Output)))
            return;
        mpg123_feed(m_Scanner, static_cast<const unsigned char*>(source), count);
        for (;;) {
            const int result = mpg123_framebyframe_next(m_Scanner);
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
            // Each frame found adds its samples per channel to the running count.
            const int samples = mpg123_spf(m_Scanner);
            if (samples > 0)
                m_ScanFrames += static_cast<std::uint64_t>(samples);
        }
    }

    std::uint64_t ScanFrames() override
    {
        // Reading the count resets it and deletes the scanner, so the next ScanFeed starts a new
        // scan.
        const std::uint64_t frames = m_ScanFrames;
        m_ScanFrames = 0;
        if (m_Scanner) {
            mpg123_delete(m_Scanner);
            m_Scanner = nullptr;
        }
        return frames;
    }

private:
    WAVEFORMATEX m_Output;
    mpg123_handle* m_Decoder;
    mpg123_handle* m_Scanner = nullptr;
    std::uint64_t m_ScanFrames = 0;
};

}  // namespace

int OpenMp3Converter(const WAVEFORMATEX& format, std::unique_ptr<PcmConverter>& out)
{
    // Rates outside the buffer range are refused before any handle is made.
    if (format.nSamplesPerSec < kMinBufferFrequency || format.nSamplesPerSec > kMaxBufferFrequency)
        return PcmConverter::kCodecRefused;
    // Sources with more than two channels still decode to stereo.
    const WAVEFORMATEX output = MakePcm16Format(format.nChannels >= 2 ? 2 : 1, format.nSamplesPerSec);
    mpg123_handle* decoder = NewFeedHandle(output);
    if (!decoder)
        return PcmConverter::kCodecRefused;
    out = std::make_unique<Mp3Converter>(output, decoder);
    return PcmConverter::kOpened;
}
