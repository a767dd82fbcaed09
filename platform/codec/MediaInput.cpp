#include "platform/codec/MediaInput.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostPath.h"
#include "platform/runtime/ThreadEndCheck.h"

namespace {

// libavformat's own buffer size for files.
constexpr int kBufferBytes = 32 * 1024;
// The probe reads at most this many bytes to find the format and the streams, and looks at this
// much of the streams' time (libavformat's defaults, fixed here).
constexpr const char* kProbeBytes = "5000000";
constexpr const char* kAnalyzeMicroseconds = "5000000";

std::function<bool(std::size_t)> g_ReadHook;

std::string MakeAdmittedFormats()
{
    std::string admitted;
    void* at = nullptr;
    while (const AVInputFormat* format = Libav().av_demuxer_iterate(&at)) {
        // A demuxer without a file opens names of its own (an image sequence, a network stream).
        if ((format->flags & AVFMT_NOFILE) || Libav().av_match_list(format->name, MediaInput::kFurtherNameFormats, ',') > 0)
            continue;
        if (!admitted.empty())
            admitted += ',';
        admitted += format->name;
    }
    return admitted;
}

}  // namespace

struct MediaInput::Callbacks {
    static int Read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* input = static_cast<MediaInput*>(opaque);
        const std::uint64_t at = input->m_File->Tell();
        input->NoteHeaderRead(at, static_cast<std::size_t>(size));
        if (input->ShouldStop())
            return AVERROR_EXIT;
        if (g_ReadHook && !g_ReadHook(static_cast<std::size_t>(size)))
            return AVERROR(EIO);
        const std::int64_t got = input->m_File->Read(buffer, static_cast<std::size_t>(size));
        if (got < 0)
            return AVERROR(EIO);
        input->m_Tags.Apply(at, buffer, static_cast<std::size_t>(got));
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence)
    {
        HostFile& file = *static_cast<MediaInput*>(opaque)->m_File;
        std::uint64_t size = 0;
        if (whence & AVSEEK_SIZE)
            return file.Size(size) ? static_cast<std::int64_t>(size) : AVERROR(EIO);
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: base = static_cast<std::int64_t>(file.Tell()); break;
        case SEEK_END:
            if (!file.Size(size))
                return AVERROR(EIO);
            base = static_cast<std::int64_t>(size);
            break;
        default: return AVERROR(EINVAL);
        }
        if (offset < -base || offset > INT64_MAX - base)
            return AVERROR(EINVAL);
        const std::int64_t target = base + offset;
        return file.Seek(static_cast<std::uint64_t>(target)) ? target : AVERROR(EIO);
    }

    // libavformat asks here before each packet of the probe: one that moved on through the file
    // was delivered.
    static int Interrupt(void* opaque)
    {
        auto* input = static_cast<MediaInput*>(opaque);
        const std::int64_t at = input->Position();
        if (at > input->m_DeliveredAt) {
            input->m_DeliveredAt = at;
            input->m_Watch.Delivered();
        }
        return input->ShouldStop() ? 1 : 0;
    }

    // A format that reads further names asks here: none is ever opened.
    static int RefuseFurtherName(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
    {
        return AVERROR(EPERM);
    }
};

const std::string& MediaInput::AdmittedFormats()
{
    static const std::string admitted = LoadLibav() ? MakeAdmittedFormats() : std::string();
    return admitted;
}

std::unique_ptr<MediaInput> MediaInput::Prepare(std::string_view enginePath)
{
    std::unique_ptr<MediaInput> input(new MediaInput);
    if (enginePath.empty() || !EngineToHostPath(enginePath, input->m_HostName) || input->m_HostName.empty())
        return nullptr;
    input->m_File = HostFile::OpenRead(enginePath);
    if (!input->m_File || !LoadLibav() || AdmittedFormats().empty())
        return nullptr;
    return input;
}

bool MediaInput::ReadShownAt(std::uint64_t offset, void* dest, std::size_t count)
{
    return !ShouldStop() && m_File->Seek(offset) && m_File->ReadExact(dest, count);
}

bool MediaInput::Open()
{
    const auto readAt = [this](std::uint64_t offset, void* dest, std::size_t count) {
        return ReadShownAt(offset, dest, count);
    };
    if (!m_Tags.Scan(readAt, [this] { return ShouldStop(); }) || !m_File->Seek(0))
        return false;
    const LibavApi& av = Libav();
    auto* buffer = static_cast<std::uint8_t*>(av.av_malloc(kBufferBytes));
    if (!buffer)
        return false;
    m_Io = av.avio_alloc_context(buffer, kBufferBytes, 0, this, &Callbacks::Read, nullptr, &Callbacks::Seek);
    if (!m_Io) {
        av.av_free(buffer);
        return false;
    }
    AVFormatContext* format = av.avformat_alloc_context();
    if (!format)
        return false;
    format->pb = m_Io;
    format->interrupt_callback = {&Callbacks::Interrupt, this};
    format->io_open = &Callbacks::RefuseFurtherName;
    AVDictionary* options = nullptr;
    av.av_dict_set(&options, "format_whitelist", AdmittedFormats().c_str(), 0);
    // No protocol: the bytes come through the callbacks above.
    av.av_dict_set(&options, "protocol_whitelist", "", 0);
    av.av_dict_set(&options, "probesize", kProbeBytes, 0);
    av.av_dict_set(&options, "analyzeduration", kAnalyzeMicroseconds, 0);
    // The header is parsed with no call back but the reads: those that reach past the furthest
    // byte read so far earn time by their bytes (a long movie's sample tables are megabytes).
    m_File->Size(m_FileSize);
    m_ParsingHeader = true;
    // The name only hints at the format (its suffix); on failure the context is freed.
    const int opened = av.avformat_open_input(&format, m_HostName.c_str(), nullptr, &options);
    m_ParsingHeader = false;
    av.av_dict_free(&options);
    if (opened < 0)
        return false;
    m_Watch.Delivered();  // the whole header
    m_Format = format;
    m_DataStart = Position();
    // A probe cut short (by a tail of nothing after the last packet) keeps what it found.
    return av.avformat_find_stream_info(format, nullptr) >= 0;
}

void MediaInput::NoteHeaderRead(std::uint64_t at, std::size_t count)
{
    if (!m_ParsingHeader || at >= m_FileSize)
        return;
    const std::uint64_t end = at + std::min<std::uint64_t>(count, m_FileSize - at);
    if (end > m_FurthestRead) {
        m_Watch.HeaderRead(end - m_FurthestRead);
        m_FurthestRead = end;
    }
}

MediaInput::~MediaInput()
{
    // Nothing of libav is held (and it may not be loaded) unless the buffer was made.
    if (!m_Io)
        return;
    Libav().avformat_close_input(&m_Format);
    // The buffer may have been replaced by a larger one meanwhile.
    Libav().av_freep(&m_Io->buffer);
    Libav().avio_context_free(&m_Io);
}

std::int64_t MediaInput::Position() const
{
    return m_Io->pos - (m_Io->buf_end - m_Io->buf_ptr);
}

void MediaInput::BeginStep()
{
    m_Watch.Begin();
    if (m_Stopped && m_Io) {
        // The stop read as an error to the library: the file reads on from where it stood.
        m_Io->eof_reached = 0;
        m_Io->error = 0;
    }
    m_Stopped = false;
}

bool MediaInput::ShouldStop()
{
    if (!m_Stopped)
        m_Stopped = IsThreadEndAsked() || m_Watch.Cut();
    return m_Stopped;
}

int MediaInput::ReadPacket(AVPacket* packet)
{
    const int read = Libav().av_read_frame(m_Format, packet);
    if (read >= 0)
        m_Watch.Delivered();
    return read;
}

void SetMediaReadHook(std::function<bool(std::size_t)> hook)
{
    g_ReadHook = std::move(hook);
}
