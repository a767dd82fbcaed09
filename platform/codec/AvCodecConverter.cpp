// Every other compressed WAVE format through libavcodec: the codec comes from the format tag
// (libavformat's RIFF table), its parameters and codec data from the format record. Source
// bytes are cut into packets by the codec's parser when it has one, else into blocks of the
// format's block align.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codec/LibavApi.h"
#include "platform/codec/PcmConverter.h"
#include "platform/codec/S16FrameSink.h"

namespace {

// One decoding state: codec context, parser or block splitter, and the PCM queue.
class AvDecodeState {
public:
    // Releases the parser, frame, packet and codec context this state holds.
    ~AvDecodeState()
    {
        Libav().av_parser_close(m_Parser);
        Libav().av_frame_free(&m_Frame);
        Libav().av_packet_free(&m_Packet);
        Libav().avcodec_free_context(&m_Codec);
    }

    // Keeps its own copies of the record, codec data and output format so Restart can rebuild the
    // context from them at any time; extra must hold record.cbSize bytes.
    bool Open(const AVCodec* codec, const WAVEFORMATEX& record, const std::uint8_t* extra, const WAVEFORMATEX& output)
    {
        m_Decoder = codec;
        m_Record = record;
        m_Extra.assign(extra, extra + record.cbSize);
        m_Output = output;
        return Restart();
    }

    // A fresh codec context, parser and queue.
    bool Restart()
    {
        // The old parser and context are freed and buffered input dropped; the packet and frame
        // are allocated once and reused across restarts.
        Libav().av_parser_close(m_Parser);
        m_Parser = nullptr;
        Libav().avcodec_free_context(&m_Codec);
        m_Input.clear();
        m_Codec = Libav().avcodec_alloc_context3(m_Decoder);
        if (!m_Codec)
            return false;
        m_Codec->sample_rate = static_cast<int>(m_Record.nSamplesPerSec);
        Libav().av_channel_layout_default(&m_Codec->ch_layout, m_Record.nChannels);
        m_Codec->block_align = m_Record.nBlockAlign;
        // Average byte rate times 8, e.g. 16000 bytes/s gives 128000.
        m_Codec->bit_rate = static_cast<std::int64_t>(m_Record.nAvgBytesPerSec) * 8;
        m_Codec->bits_per_coded_sample = m_Record.wBitsPerSample;
        if (!m_Extra.empty()) {
            // The codec data is copied into a zeroed buffer with the padding libavcodec needs
            // after it; the context owns it from here on and frees it with the context.
            m_Codec->extradata = static_cast<std::uint8_t*>(Libav().av_mallocz(m_Extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!m_Codec->extradata)
                return false;
            std::memcpy(m_Codec->extradata, m_Extra.data(), m_Extra.size());
            m_Codec->extradata_size = static_cast<int>(m_Extra.size());
        }
        if (Libav().avcodec_open2(m_Codec, m_Decoder, nullptr) < 0)
            return false;
        // A parser is optional; without one, packets are cut at nBlockAlign, so a zero block align
        // leaves no way to split the bytes.
        m_Parser = Libav().av_parser_init(m_Decoder->id);
        if (!m_Parser && m_Record.nBlockAlign == 0)
            return false;  // nothing tells where packets end
        if (!m_Packet && !(m_Packet = Libav().av_packet_alloc()))
            return false;
        if (!m_Frame && !(m_Frame = Libav().av_frame_alloc()))
            return false;
        // A new sink drops any PCM still queued, and the decoded-frame count starts over.
        m_Sink = std::make_unique<S16FrameSink>(m_Output.nChannels, static_cast<int>(m_Output.nSamplesPerSec));
        m_DecodedFrames = 0;
        return true;
    }

    // Feeds source bytes; whole packets are decoded into the queue.
    void Feed(const std::uint8_t* bytes, std::size_t count)
    {
        // New bytes join what is pending; used counts the bytes cut off the front, and only those
        // are erased at the end, so a partial packet waits for the next Feed.
        m_Input.insert(m_Input.end(), bytes, bytes + count);
        std::size_t used = 0;
        if (m_Parser) {
            while (used < m_Input.size()) {
                std::uint8_t* data = nullptr;
                int size = 0;
                // The parser consumes taken bytes and may hand back a finished packet through data
                // and size.
                const int taken = Libav().av_parser_parse2(m_Parser, m_Codec, &data, &size, m_Input.data() + used,
                                                   static_cast<int>(m_Input.size() - used), AV_NOPTS_VALUE,
                                                   AV_NOPTS_VALUE, 0);
                if (taken < 0)
                    break;
                used += static_cast<std::size_t>(taken);
                if (size > 0)
                    DecodePacket(data, size);
                // Nothing consumed and nothing emitted means the parser needs more input; stopping
                // here avoids an endless loop.
                if (taken == 0 && size == 0)
                    break;
            }
        } else {
            // For example, a block align of 1024 with 2500 bytes pending decodes two packets and
            // keeps 452 bytes.
            const std::size_t block = m_Record.nBlockAlign;
            while (m_Input.size() - used >= block) {
                DecodePacket(m_Input.data() + used, static_cast<int>(block));
                used += block;
            }
        }
        m_Input.erase(m_Input.begin(), m_Input.begin() + static_cast<std::ptrdiff_t>(used));
    }

    // Hands the parser's last packet to the decoder (the data has ended).
    void Flush()
    {
        if (!m_Parser)
            return;
        std::uint8_t* data = nullptr;
        int size = 0;
        // Null input of size 0 tells the parser the stream ended, so it releases the packet it was
        // holding.
        Libav().av_parser_parse2(m_Parser, m_Codec, &data, &size, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (size > 0)
            DecodePacket(data, size);
    }

    std::uint32_t Take(void* dest, std::uint32_t capacity) { return m_Sink->Pop(dest, capacity); }
    std::uint64_t DecodedFrames() const { return m_DecodedFrames; }

private:
    void DecodePacket(const std::uint8_t* data, int size)
    {
        // The packet needs zeroed padding after its bytes.
        if (Libav().av_new_packet(m_Packet, size) < 0)
            return;
        std::memcpy(m_Packet->data, data, static_cast<std::size_t>(size));
        Libav().avcodec_send_packet(m_Codec, m_Packet);  // a packet the decoder refuses is skipped
        Libav().av_packet_unref(m_Packet);
        // Drains every frame the decoder has ready; the growth of the sink's queue is added to
        // m_DecodedFrames, so the count is in the sink's frames.
        while (Libav().avcodec_receive_frame(m_Codec, m_Frame) == 0) {
            const std::uint64_t before = m_Sink->QueuedFrames();
            m_Sink->Push(m_Frame);
            m_DecodedFrames += m_Sink->QueuedFrames() - before;
            Libav().av_frame_unref(m_Frame);
        }
    }

    const AVCodec* m_Decoder = nullptr;
    WAVEFORMATEX m_Record {};
    std::vector<std::uint8_t> m_Extra;
    WAVEFORMATEX m_Output {};
    AVCodecContext* m_Codec = nullptr;
    AVCodecParserContext* m_Parser = nullptr;
    AVPacket* m_Packet = nullptr;
    AVFrame* m_Frame = nullptr;
    std::unique_ptr<S16FrameSink> m_Sink;
    std::vector<std::uint8_t> m_Input;   // source bytes not yet cut into packets
    std::uint64_t m_DecodedFrames = 0;
};

class AvCodecConverter : public PcmConverter {
public:
    explicit AvCodecConverter(const WAVEFORMATEX& output) : m_Output(output) {}

    // Codec, record and codec data are kept so ScanFeed can open a separate state with the same
    // parameters.
    bool Open(const AVCodec* codec, const WAVEFORMATEX& record, const std::uint8_t* extra)
    {
        m_Codec = codec;
        m_Record = record;
        m_Extra.assign(extra, extra + record.cbSize);
        return m_Decode.Open(codec, record, extra, m_Output);
    }

    const WAVEFORMATEX& OutputFormat() const override { return m_Output; }

    std::uint32_t Convert(const void* source, std::uint32_t count, void* dest, std::uint32_t capacity) override
    {
        // With a zero count nothing is fed, and the call only drains PCM already queued.
        if (count > 0)
            m_Decode.Feed(static_cast<const std::uint8_t*>(source), count);
        return m_Decode.Take(dest, capacity);
    }

    // Rebuilds the main decode state, dropping pending input and queued PCM; the scan state is
    // left as it is.
    void Reset() override { m_Decode.Restart(); }

    void ScanFeed(const void* source, std::uint32_t count) override
    {
        // The scan state is built on first use, apart from m_Decode, so counting never disturbs
        // playback; if it fails to open it stays unset, a later ScanFeed tries again, and
        // ScanFrames reports 0 meanwhile.
        if (!m_Scan) {
            m_Scan = std::make_unique<AvDecodeState>();
            if (!m_Scan->Open(m_Codec, m_Record, m_Extra.data(), m_Output)) {
                m_Scan.reset();
                return;
            }
        }
        m_Scan->Feed(static_cast<const std::uint8_t*>(source), count);
        // The scan only counts: empty its queue as it goes.
        std::vector<std::uint8_t> drop(64 * 1024);
        // Discards queued PCM 64 KiB at a time until none is left, so the queue does not grow over
        // a whole scan.
        while (m_Scan->Take(drop.data(), static_cast<std::uint32_t>(drop.size())) > 0) {
        }
    }

    std::uint64_t ScanFrames() override
    {
        // Flushing counts the parser's last packet; the state is then dropped, so the next
        // ScanFeed starts a new count.
        if (m_Scan)
            m_Scan->Flush();
        const std::uint64_t frames = m_Scan ? m_Scan->DecodedFrames() : 0;
        m_Scan.reset();
        return frames;
    }

private:
    WAVEFORMATEX m_Output;
    const AVCodec* m_Codec = nullptr;
    WAVEFORMATEX m_Record {};
    std::vector<std::uint8_t> m_Extra;
    AvDecodeState m_Decode;
    std::unique_ptr<AvDecodeState> m_Scan;
};

}  // namespace

int OpenAvCodecConverter(const std::uint8_t* format, std::size_t size, std::unique_ptr<PcmConverter>& out)
{
    // Without the library loaded, no compressed format can be decoded here.
    if (!LoadLibav())
        return PcmConverter::kNoCodec;
    WAVEFORMATEX record {};
    // format must hold at least the 18-byte record.
    std::memcpy(&record, format, sizeof record);
    // The format tag is looked up in libavformat's RIFF audio table; the table list ends with a
    // null.
    const AVCodecTag* const tables[] = {Libav().avformat_get_riff_audio_tags(), nullptr};
    const AVCodecID id = Libav().av_codec_get_id(tables, record.wFormatTag);
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : Libav().avcodec_find_decoder(id);
    if (!codec)
        return PcmConverter::kNoCodec;
    // A decoder exists, but rates outside 100 to 100000 Hz are refused.
    if (record.nSamplesPerSec < kMinBufferFrequency || record.nSamplesPerSec > kMaxBufferFrequency)
        return PcmConverter::kCodecRefused;
    // Output is always 16-bit PCM at the source rate with channels capped at 2, e.g. 6 channels at
    // 48000 Hz gives stereo with block align 4 and 192000 bytes/s.
    const WAVEFORMATEX output = MakePcm16Format(record.nChannels >= 2 ? 2 : 1, record.nSamplesPerSec);
    auto converter = std::make_unique<AvCodecConverter>(output);
    // Codec data is cut to the bytes actually present: cbSize 22 with size 30 keeps 12, and cbSize
    // is rewritten to 12 so Open copies only those.
    const std::size_t extra = std::min<std::size_t>(record.cbSize, size - sizeof record);
    record.cbSize = static_cast<std::uint16_t>(extra);
    if (!converter->Open(codec, record, format + sizeof record))
        return PcmConverter::kCodecRefused;
    // out is set only when the converter opened.
    out = std::move(converter);
    return PcmConverter::kOpened;
}
