#include "sound/players/SoundEffectChannel.h"

#include <algorithm>
#include <climits>
#include <utility>

QSoundEffectChannel::QSoundEffectChannel(std::string fileName) : m_FileName(std::move(fileName)) {}

QSoundEffectChannel::~QSoundEffectChannel()
{
    Stop();
}

void QSoundEffectChannel::Prepare()
{
    if (m_Preload)
        LoadFirstBuffer();
    m_FramesSinceStart = m_MinInterval;
}

void QSoundEffectChannel::LoadFirstBuffer()
{
    if (m_FileName.empty() || !m_Buffers.empty())
        return;
    auto sound = std::make_unique<CSound>();
    if (sound->Load(m_FileName) != 0) {
        m_FileName.clear();
        return;
    }
    m_Buffers.push_back({std::move(sound), nullptr});
}

void QSoundEffectChannel::Start(Buffer& buffer, bool loop)
{
    buffer.EndFade();
    buffer.sound->SetLoopPlay(loop);
    buffer.sound->Play();
}

void QSoundEffectChannel::Play(bool loop)
{
    if (m_FileName.empty())
        return;
    LoadFirstBuffer();
    if (m_Buffers.empty())
        return;
    if (m_SingleBuffer) {
        Buffer& buffer = m_Buffers.front();
        if (m_QueuedLoop) {
            // a looped request waits: later ones are ignored
        } else if (buffer.sound->IsPlay()) {
            if (m_QueueLimit < 0 || m_QueuedCount < m_QueueLimit)
                ++m_QueuedCount;
            // Only a waiting request can be served and so clear the mark; with nothing
            // queued (a limit of 0) the mark would hold off every later request.
            if (m_QueuedCount > 0)
                m_QueuedLoop = loop;
        } else {
            Start(buffer, loop);
        }
    } else if (m_FramesSinceStart >= m_MinInterval) {
        // A copy shares the loaded data; it starts at full volume whatever another copy's
        // fade has done to its own.
        Buffer copy {std::make_unique<CSound>(), nullptr};
        copy.sound->Load(m_FileName);
        copy.sound->SetVolume(0);
        Start(copy, loop);
        m_Buffers.push_back(std::move(copy));
        m_FramesSinceStart = 0;
    }
    if (loop)
        m_Looping = true;
    m_Fading = false;
}

void QSoundEffectChannel::Stop()
{
    for (Buffer& buffer : m_Buffers) {
        buffer.sound->Stop();
        buffer.EndFade();
    }
    m_Fading = false;
    m_Looping = false;
    m_QueuedLoop = false;
}

void QSoundEffectChannel::StopAndEmptyQueue()
{
    Stop();
    m_QueuedCount = 0;
}

void QSoundEffectChannel::FadeOut(int ms)
{
    if (ms < 0)
        ms = m_FadeTime;
    for (Buffer& buffer : m_Buffers) {
        buffer.EndFade();
        buffer.fader = std::make_unique<CVolumeFader>();
        buffer.fader->SetTarget(buffer.sound.get());
        buffer.fader->SetBaseVolume(buffer.sound->GetVolume());
        buffer.fader->Start(ms);
    }
    m_Fading = true;
}

bool QSoundEffectChannel::IsSounding() const
{
    return std::any_of(m_Buffers.begin(), m_Buffers.end(), [](const Buffer& b) { return b.sound->IsPlay(); });
}

void QSoundEffectChannel::FreeStoppedBuffers()
{
    if (m_Buffers.size() < 2)
        return;
    bool kept = IsSounding();
    std::vector<Buffer> remaining;
    for (Buffer& buffer : m_Buffers) {
        if (buffer.sound->IsPlay()) {
            remaining.push_back(std::move(buffer));
        } else if (!kept) {
            remaining.push_back(std::move(buffer));
            kept = true;
        }
    }
    m_Buffers = std::move(remaining);
}

void QSoundEffectChannel::Update()
{
    if (m_SingleBuffer) {
        if (m_QueuedCount > 0 && !m_Buffers.empty() && !m_Buffers.front().sound->IsPlay()) {
            Start(m_Buffers.front(), m_QueuedLoop);
            m_QueuedCount = m_QueuedLoop ? 0 : m_QueuedCount - 1;
            m_QueuedLoop = false;
        }
    } else if (!m_Fading) {
        FreeStoppedBuffers();
    }

    // A fade that ended stops its buffer and gives it its volume back, even when a later
    // request has cleared the fading flag.
    bool fadesRun = false;
    for (Buffer& buffer : m_Buffers) {
        if (!buffer.fader)
            continue;
        if (buffer.fader->IsFading()) {
            fadesRun = true;
        } else {
            buffer.sound->Stop();
            buffer.EndFade();
        }
    }
    if (m_Fading && !fadesRun) {
        Stop();
        FreeStoppedBuffers();
    }
    if (m_FramesSinceStart < INT_MAX)
        ++m_FramesSinceStart;
}
