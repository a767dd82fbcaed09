#include "platform/codec/MediaInput.h"

#include <time.h>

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

std::function<bool()> g_ReadHook;

std::int64_t ThreadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t {now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace

struct MediaInput::Callbacks {
    static int Read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* input = static_cast<MediaInput*>(opaque);
        if (input->ShouldStop())
            return AVERROR_EXIT;
        if (g_ReadHook && !g_ReadHook())
            return AVERROR(EIO);
        const std::int64_t got = input->m_File->Read(buffer, static_cast<std::size_t>(size));
        if (got < 0)
            return AVERROR(EIO);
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

    // libavformat asks between steps of its own (packets of the probe, retries).
    static int Interrupt(void* opaque) { return static_cast<MediaInput*>(opaque)->ShouldStop() ? 1 : 0; }

    // A format that reads further names asks here: none is ever opened.
    static int RefuseFurtherName(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
    {
        return AVERROR(EPERM);
    }
};

std::unique_ptr<MediaInput> MediaInput::Open(std::string_view enginePath)
{
    std::string host;
    if (enginePath.empty() || !EngineToHostPath(enginePath, host) || host.empty())
        return nullptr;
    std::unique_ptr<MediaInput> input(new MediaInput);
    input->m_File = HostFile::OpenRead(enginePath);
    if (!input->m_File || !LoadLibav())
        return nullptr;
    const LibavApi& av = Libav();
    auto* buffer = static_cast<std::uint8_t*>(av.av_malloc(kBufferBytes));
    if (!buffer)
        return nullptr;
    input->m_Io = av.avio_alloc_context(buffer, kBufferBytes, 0, input.get(), &Callbacks::Read, nullptr,
                                        &Callbacks::Seek);
    if (!input->m_Io) {
        av.av_free(buffer);
        return nullptr;
    }
    AVFormatContext* format = av.avformat_alloc_context();
    if (!format)
        return nullptr;
    format->pb = input->m_Io;
    format->interrupt_callback = {&Callbacks::Interrupt, input.get()};
    format->io_open = &Callbacks::RefuseFurtherName;
    AVDictionary* options = nullptr;
    av.av_dict_set(&options, "format_whitelist", kMediaFormats, 0);
    // No protocol: the bytes come through the callbacks above.
    av.av_dict_set(&options, "protocol_whitelist", "", 0);
    av.av_dict_set(&options, "probesize", kProbeBytes, 0);
    av.av_dict_set(&options, "analyzeduration", kAnalyzeMicroseconds, 0);
    input->BeginStep(kOpenAllowanceMs);
    // The name only hints at the format (its suffix); on failure the context is freed.
    const int opened = av.avformat_open_input(&format, host.c_str(), nullptr, &options);
    av.av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    input->m_Format = format;
    if (av.avformat_find_stream_info(format, nullptr) < 0 || input->Stopped())
        return nullptr;
    return input;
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

void MediaInput::BeginStep(std::uint32_t allowanceMs)
{
    m_DeadlineNs = ThreadCpuNs() + std::int64_t {allowanceMs} * 1000000;
    m_Asked = false;
}

bool MediaInput::ShouldStop()
{
    if (Stopped())
        return true;
    if (ThreadCpuNs() >= m_DeadlineNs)
        m_Spent = true;
    else
        m_Asked = IsThreadEndAsked();
    return Stopped();
}

void SetMediaReadHook(std::function<bool()> hook)
{
    g_ReadHook = std::move(hook);
}
