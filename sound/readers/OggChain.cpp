#include "sound/readers/OggChain.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/runtime/ThreadEndCheck.h"

// A link's bytes, read by libvorbisfile as a whole file: offsets count from the link's start,
// and its end is the file's end.
struct COggChain::Window {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

namespace {

using Window = COggChain::Window;

std::size_t WindowRead(void* dest, std::size_t size, std::size_t count, void* source)
{
    auto* window = static_cast<Window*>(source);
    if (!window || size == 0)
        return 0;
    const std::size_t left = window->position < window->size ? window->size - window->position : 0;
    const std::size_t n = std::min(size * count, left) / size * size;
    std::memcpy(dest, window->bytes + window->position, n);
    window->position += n;
    return n / size;
}

int WindowSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* window = static_cast<Window*>(source);
    std::int64_t to = 0;
    switch (whence) {
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = static_cast<std::int64_t>(window->position) + offset; break;
    case SEEK_END: to = static_cast<std::int64_t>(window->size) + offset; break;
    default: return -1;
    }
    if (to < 0)
        return -1;
    window->position = static_cast<std::size_t>(to);
    return 0;
}

long WindowTell(void* source)
{
    return static_cast<long>(static_cast<Window*>(source)->position);
}

// No close: the image belongs to the reader.
constexpr ov_callbacks kWindowCallbacks = {WindowRead, WindowSeek, nullptr, WindowTell};

}  // namespace

COggChain::COggChain() : m_Vorbis(std::make_unique<OggVorbis_File>()), m_Window(std::make_unique<Window>()) {}

COggChain::~COggChain()
{
    Close();
}

void COggChain::CloseLink()
{
    if (m_LinkOpen)
        ov_clear(m_Vorbis.get());
    m_LinkOpen = false;
}

void COggChain::Close()
{
    CloseLink();
    m_Links.clear();
    m_Links.shrink_to_fit();
    m_Image = nullptr;
    m_Current = 0;
}

bool COggChain::OpenLink(std::size_t index)
{
    CloseLink();
    const Link& link = m_Links[index];
    *m_Window = {m_Image + link.begin, static_cast<std::size_t>(link.end - link.begin), 0};
    if (ov_open_callbacks(m_Window.get(), m_Vorbis.get(), nullptr, 0, kWindowCallbacks) != 0)
        return false;
    m_LinkOpen = true;
    // The open of a link of several multiplexed streams leaves it at its end, where a read
    // finds nothing: it starts again from its first page.
    if (ov_raw_seek(m_Vorbis.get(), 0) != 0) {
        CloseLink();
        return false;
    }
    m_Current = index;
    return true;
}

bool COggChain::FindLinks(const std::uint8_t* image, std::size_t size)
{
    // A link begins with the first pages (BOS) of its streams; one that comes after a page of
    // the link's data begins the next link. Bytes between pages belong to the link before.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    m_Links.push_back({});
    std::uint64_t at = 0;     // the offset of the bytes the next page is looked for at
    std::size_t fed = 0;      // bytes of the image handed to the page walk
    bool dataSeen = false;    // the current link has a page that does not begin a stream
    bool ended = false;
    for (;;) {
        ogg_page page;
        const long got = ogg_sync_pageseek(&sync, &page);
        if (got > 0) {
            if (!ogg_page_bos(&page)) {
                dataSeen = true;
            } else if (dataSeen) {
                m_Links.back().end = at;
                m_Links.push_back({});
                m_Links.back().begin = at;
                dataSeen = false;
            }
            at += static_cast<std::uint64_t>(got);
            continue;
        }
        if (got < 0) {
            at += static_cast<std::uint64_t>(-got);
            continue;
        }
        if (fed == size)
            break;
        if (fed > 0 && IsThreadEndAsked()) {
            ended = true;
            break;
        }
        const std::size_t block = std::min(kWalkBlock, size - fed);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(block));
        if (!buffer)
            break;
        std::memcpy(buffer, image + fed, block);
        ogg_sync_wrote(&sync, static_cast<long>(block));
        fed += block;
    }
    ogg_sync_clear(&sync);
    m_Links.back().end = size;
    return !ended;
}

bool COggChain::Open(const std::uint8_t* image, std::size_t size)
{
    Close();
    if (!image || size == 0)
        return false;
    // What is no Ogg Vorbis file at all is told from its first pages, as libvorbisfile's own
    // open tells it, before the whole image is walked.
    {
        Window whole {image, size, 0};
        OggVorbis_File test;
        if (ov_test_callbacks(&whole, &test, nullptr, 0, kWindowCallbacks) != 0)
            return false;
        ov_clear(&test);
    }
    m_Image = image;
    if (!FindLinks(image, size)) {
        Close();
        return false;
    }
    // Each link's length from its own decoder, dropped again. A link that does not open fails
    // the file, as it fails libvorbisfile's open of the chain.
    std::int64_t frames = 0;
    double seconds = 0;
    for (std::size_t i = 0; i < m_Links.size(); ++i) {
        if (i > 0 && IsThreadEndAsked()) {
            Close();
            return false;
        }
        if (!OpenLink(i)) {
            Close();
            return false;
        }
        Link& link = m_Links[i];
        const vorbis_info* info = ov_info(m_Vorbis.get(), -1);
        link.frames = std::max<ogg_int64_t>(ov_pcm_total(m_Vorbis.get(), -1), 0);
        link.seconds = ov_time_total(m_Vorbis.get(), -1);
        link.rate = info ? info->rate : 0;
        link.channels = info ? info->channels : 0;
        link.first = frames;
        link.secondsBefore = seconds;
        frames += link.frames;
        seconds += link.seconds;
    }
    if (m_Links.size() > 1 && !OpenLink(0)) {
        Close();
        return false;
    }
    return true;
}

int COggChain::Channels() const
{
    return IsOpen() ? m_Links.front().channels : 0;
}

long COggChain::Rate() const
{
    return IsOpen() ? m_Links.front().rate : 0;
}

std::int64_t COggChain::PcmTotal() const
{
    return IsOpen() ? m_Links.back().first + m_Links.back().frames : 0;
}

double COggChain::TimeTotal() const
{
    return IsOpen() ? m_Links.back().secondsBefore + m_Links.back().seconds : 0;
}

double COggChain::TimeTell() const
{
    if (!m_LinkOpen)
        return 0;
    return m_Links[m_Current].secondsBefore + ov_time_tell(m_Vorbis.get());
}

long COggChain::Read(char* buffer, int bytes)
{
    while (m_LinkOpen) {
        int bitstream = 0;
        const long got = ov_read(m_Vorbis.get(), buffer, bytes, 0, 2, 1, &bitstream);
        if (got != 0 || m_Current + 1 >= m_Links.size())
            return got;
        // This link has ended: the next one goes on from its first frame. Each link's decoder
        // is made anew (half a millisecond), so a read through thousands of short links stops
        // at the thread's end, as if the data ended there.
        if (IsThreadEndAsked())
            return 0;
        if (!OpenLink(m_Current + 1))
            return OV_EREAD;
    }
    return 0;
}

bool COggChain::PcmSeek(std::int64_t frame)
{
    if (!IsOpen() || frame < 0 || frame > PcmTotal())
        return false;
    // The last link that begins at or before the frame: a frame at a link's end is the next
    // link's first, and the chain's end is the last link's end.
    const auto after = std::upper_bound(m_Links.begin(), m_Links.end(), frame,
                                        [](std::int64_t f, const Link& link) { return f < link.first; });
    const std::size_t index = static_cast<std::size_t>(after - m_Links.begin()) - 1;
    if ((!m_LinkOpen || m_Current != index) && !OpenLink(index))
        return false;
    return ov_pcm_seek(m_Vorbis.get(), frame - m_Links[index].first) == 0;
}
