/*
 * Writes a short MPEG-1 clip, with an optional MP2 sine tone, through libav. WriteMovieClip checks
 * the shape and makes the output context from the path's suffix. It opens both encoders before
 * opening the file and writing the header. For each frame it paints, converts, encodes and then
 * writes the tone up to where that frame ends, so audio and video packets interleave. Afterwards
 * it drains both encoders with a null frame and writes the trailer. Writer owns every libav object
 * of one write, and its destructor releases them on any early return.
 */
#include "platform/movie/MovieEncoder.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/codec/LibavApi.h"

namespace {

// Tone sample rate, also the audio time base, so audio pts count samples.
constexpr int kAudioRate = 44100;

// Fields that a failed step never reached stay null.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* converter = nullptr;
    // Set only once avio_open has succeeded, so the destructor closes the output only when it was
    // really opened.
    bool opened = false;

    ~Writer()
    {
        Libav().sws_freeContext(converter);
        Libav().av_packet_free(&packet);
        Libav().av_frame_free(&sound);
        Libav().av_frame_free(&frame);
        Libav().avcodec_free_context(&audio);
        Libav().avcodec_free_context(&video);
        if (format && opened)
            Libav().avio_closep(&format->pb);
        Libav().avformat_free_context(format);
    }

    // Sends one frame (null: the end) and writes every packet the encoder gives back.
    bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* input)
    {
        // After a null input the encoder drains, and the loop collects packets until AVERROR_EOF.
        if (Libav().avcodec_send_frame(codec, input) < 0)
            return false;
        for (;;) {
            const int got = Libav().avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input and EOF means it is fully drained; either
            // way every packet it had is written.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return false;
            // Packets carry the codec's time base, and the muxer may have set a different one on
            // the stream when the header was written.
            Libav().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (Libav().av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }

    bool OpenVideo(const MovieClipShape& shape)
    {
        const AVCodec* encoder = Libav().avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
        videoStream = encoder ? Libav().avformat_new_stream(format, nullptr) : nullptr;
        video = encoder ? Libav().avcodec_alloc_context3(encoder) : nullptr;
        if (!videoStream || !video)
            return false;
        video->width = shape.width;
        video->height = shape.height;
        // A time base of one frame makes a frame's pts its index, as WriteMovieClip sets it.
        video->time_base = AVRational{1, shape.framesPerSecond};
        video->framerate = AVRational{shape.framesPerSecond, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // An intra frame every 12 frames.
        video->gop_size = 12;
        video->bit_rate = shape.bitRate;
        // Some containers want codec headers in the stream parameters rather than in the
        // bitstream.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (Libav().avcodec_open2(video, encoder, nullptr) < 0 ||
            Libav().avcodec_parameters_from_context(videoStream->codecpar, video) < 0)
            return false;
        videoStream->time_base = video->time_base;
        frame = Libav().av_frame_alloc();
        if (!frame)
            return false;
        frame->format = video->pix_fmt;
        frame->width = shape.width;
        frame->height = shape.height;
        // Converts the painted 32-bit pixels, read as BGRA bytes, to the encoder's YUV 4:2:0
        // planes at the same size.
        converter = Libav().sws_getContext(shape.width, shape.height, AV_PIX_FMT_BGRA, shape.width, shape.height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // The frame buffer is allocated only after format, width and height are set; an alignment
        // of 0 lets libav choose.
        return converter && Libav().av_frame_get_buffer(frame, 0) >= 0;
    }

    bool OpenAudio()
    {
        const AVCodec* encoder = Libav().avcodec_find_encoder(AV_CODEC_ID_MP2);
        audioStream = encoder ? Libav().avformat_new_stream(format, nullptr) : nullptr;
        audio = encoder ? Libav().avcodec_alloc_context3(encoder) : nullptr;
        if (!audioStream || !audio)
            return false;
        // Packed 16-bit stereo, which WriteTone fills left and right alternately.
        audio->sample_fmt = AV_SAMPLE_FMT_S16;
        audio->sample_rate = kAudioRate;
        audio->bit_rate = 128000;
        Libav().av_channel_layout_default(&audio->ch_layout, 2);
        audio->time_base = AVRational{1, kAudioRate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (Libav().avcodec_open2(audio, encoder, nullptr) < 0 ||
            Libav().avcodec_parameters_from_context(audioStream->codecpar, audio) < 0)
            return false;
        audioStream->time_base = audio->time_base;
        sound = Libav().av_frame_alloc();
        if (!sound)
            return false;
        sound->format = audio->sample_fmt;
        sound->sample_rate = kAudioRate;
        // Each tone frame holds exactly the encoder's frame size of samples.
        sound->nb_samples = audio->frame_size;
        return Libav().av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout) >= 0 && Libav().av_frame_get_buffer(sound, 0) >= 0;
    }

    // Writes the tone's frames that start before sample `until` (interleaved with the video).
    bool WriteTone(int toneHz, std::int64_t until)
    {
        // Writes whole frames that start before until, so audio can run up to one frame past the
        // video. With 1152-sample frames at 25 fps, frame 0 ends at 1764 and writes 0 and 1152.
        // Frame 1 ends at 3528 and writes 2304 and 3456.
        for (; toneAt < until; toneAt += sound->nb_samples) {
            // The encoder may still reference the previous buffer.
            if (Libav().av_frame_make_writable(sound) < 0)
                return false;
            auto* samples = reinterpret_cast<std::int16_t*>(sound->data[0]);
            for (int i = 0; i < sound->nb_samples; ++i) {
                const double t = static_cast<double>(toneAt + i) / kAudioRate;
                // Time comes from the absolute sample index, so the sine continues across frames
                // without a jump; 8000 is about a quarter of full scale.
                const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * toneHz * t));
                samples[2 * i] = v;
                samples[2 * i + 1] = v;
            }
            sound->pts = toneAt;
            if (!Encode(audio, audioStream, sound))
                return false;
        }
        return true;
    }

    std::int64_t toneAt = 0;  // the next tone sample to write
};

}  // namespace

bool WriteMovieClip(const std::string& hostPath, const MovieClipShape& shape,
                    const std::function<void(int frame, std::uint32_t* pixels)>& paint)
{
    if (!LoadLibav())
        return false;
    // A positive framesPerSecond also guards the division when the tone's end sample is computed.
    if (shape.width <= 0 || shape.height <= 0 || shape.frames <= 0 || shape.framesPerSecond <= 0)
        return false;
    Writer w;
    if (Libav().avformat_alloc_output_context2(&w.format, nullptr, nullptr, hostPath.c_str()) < 0 || !w.format)
        return false;
    w.packet = Libav().av_packet_alloc();
    if (!w.packet || !w.OpenVideo(shape) || (shape.toneHz > 0 && !w.OpenAudio()))
        return false;
    // Streams must exist and their encoders be open before the file is opened and the header
    // written.
    if (Libav().avio_open(&w.format->pb, hostPath.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    w.opened = true;
    if (Libav().avformat_write_header(w.format, nullptr) < 0)
        return false;
    // One buffer is reused for every frame, so paint must fill all of it.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height));
    for (int i = 0; i < shape.frames; ++i) {
        paint(i, pixels.data());
        if (Libav().av_frame_make_writable(w.frame) < 0)
            return false;
        const std::uint8_t* planes[1] = {reinterpret_cast<const std::uint8_t*>(pixels.data())};
        // Rows are packed at 4 bytes per pixel.
        const int strides[1] = {shape.width * 4};
        Libav().sws_scale(w.converter, planes, strides, 0, shape.height, w.frame->data, w.frame->linesize);
        w.frame->pts = i;
        if (!w.Encode(w.video, w.videoStream, w.frame))
            return false;
        // The sample at which frame i ends; std::int64_t keeps (i + 1) * 44100 from overflowing
        // int.
        if (shape.toneHz > 0 && !w.WriteTone(shape.toneHz, std::int64_t{i + 1} * kAudioRate / shape.framesPerSecond))
            return false;
    }
    // Drain video, then audio, before the trailer; any failure leaves the partly written file
    // behind.
    if (!w.Encode(w.video, w.videoStream, nullptr))
        return false;
    if (shape.toneHz > 0 && !w.Encode(w.audio, w.audioStream, nullptr))
        return false;
    return Libav().av_write_trailer(w.format) >= 0;
}
