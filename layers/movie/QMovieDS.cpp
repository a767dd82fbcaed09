/*
 * Opens a movie, keeps its clock and draws it. Open makes the stream, fits it to the display mode
 * and makes a frame surface. Play and Seek set the clock's base and put the sound track into the
 * mixer. Update is called each frame: it decodes sound ahead, takes frames, drops late ones, waits
 * a little for the due one and draws it. Close undoes Open, and the destructor calls it.
 */
#include "layers/movie/QMovieDS.h"

#include <algorithm>

#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "graphics/screen/DirectDraw.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "platform/audio/MixerLines.h"
#include "platform/clock/Clock.h"
#include "platform/movie/MovieSound.h"
#include "platform/movie/MovieStream.h"
#include "sound/device/DirectSound.h"

namespace {

// 0 (silent) to 1000 (full) as the mixer's gain: hundredths of a decibel from -10000 to 0.
float MovieGain(int volume) { return VolumeToGain((volume * 5 - 5000) * 2); }

}  // namespace

QMovieDS::QMovieDS() = default;

QMovieDS::~QMovieDS() { Close(); }

void QMovieDS::SetOutput(CDirectDraw* screen, CMainObject* main)
{
    m_Screen = screen;
    m_Main = main;
}

bool QMovieDS::Open(const std::string& file, int fitMode)
{
    if (file.empty() || !m_Screen)
        return false;
    // A movie already open is closed first, which releases its stream, surface and sound device.
    Close();
    // This is set before the stream opens so that the Close on failure below runs; Close does
    // nothing while m_Opened is false.
    m_Opened = true;
    const std::string path = MakeFullPath(file);
    m_Skipped = false;
    std::function<bool()> skipAsked;
    // The wrapper keeps m_Skipped true once the skip test says yes, so the failure path can tell a
    // skip from a bad file.
    if (m_SkipAsked)
        skipAsked = [this] { return m_Skipped = m_Skipped || m_SkipAsked(); };
    m_Stream = MovieStream::Open(path, std::move(skipAsked));
    if (!m_Stream) {
        Close();
        // A movie skipped while it opened is no failure of its file.
        if (!m_Skipped)
            g_ErrorLog.Printf("QMovieDS::Open メディアファイルが開けない %s", path.c_str());
        return false;
    }
    bool fullScreen = false;
    int width = 0, height = 0, bpp = 0;
    // The fit uses the current display size, not the size of the draw target.
    m_Screen->GetDisplayMode(&fullScreen, &width, &height, &bpp);
    m_Fit = FitMovie(m_Stream->Width(), m_Stream->Height(), width, height, fitMode);
    // Mode 0 keeps the movie's size (a larger movie shows its centre); the others scale to the
    // drawn size.
    const int frameWidth = m_Fit.mode == 0 ? m_Stream->Width() : m_Fit.w;
    const int frameHeight = m_Fit.mode == 0 ? m_Stream->Height() : m_Fit.h;
    // CreateAndClear returns 0 on success. If it fails the open still succeeds, but DrawFrame then
    // draws nothing.
    m_SurfaceMade = m_Frame.GetImpl()->CreateAndClear(frameWidth, frameHeight) == 0;
    if (!m_SurfaceMade)
        g_ErrorLog.Printf("QMovieDS::CreateMediaSurfaceのCreateSurfaceに失敗");
    m_Volume = 1000;
    // A hold on the sound device is taken only for a movie with sound; Close releases it using
    // m_DeviceHeld.
    if (m_Stream->HasSound()) {
        AcquireDirectSound();
        m_DeviceHeld = true;
    }
    return true;
}

bool QMovieDS::Close()
{
    if (!m_Opened)
        return false;
    // Stop takes the sound out of the mixer before the stream it came from is reset.
    Stop();
    m_SurfaceMade = false;
    m_Frame.Release();
    m_Stream.reset();
    if (m_DeviceHeld) {
        ReleaseDirectSound();
        m_DeviceHeld = false;
    }
    m_Pending = false;
    m_Started = false;
    // An empty fit makes GetRect return an empty rectangle after a close.
    m_Fit = QMovieFit{};
    m_Opened = false;
    return true;
}

bool QMovieDS::Play()
{
    if (!m_Stream)
        return false;
    Stop();
    // The stream is rewound only when it has been read from. If the rewind fails, Play returns
    // false and the movie is left stopped.
    if (m_Started && !m_Stream->SeekMs(0))
        return false;
    m_Started = false;
    m_Pending = false;
    m_EndMs = 0;
    m_BaseMs = 0;
    // The clock starts again at movie time 0 from now.
    m_BaseTick = ClockNowMs();
    m_Playing = true;
    StartSound();
    return true;
}

bool QMovieDS::Stop()
{
    if (!m_Playing)
        return false;
    // This must come before m_Playing is cleared: Clock reads the live time only while playing, so
    // the position at which the movie stopped is kept.
    m_BaseMs = Clock();
    m_Playing = false;
    StopSound();
    return true;
}

void QMovieDS::StartSound()
{
    // If any link in this chain is missing there is no sound, and Clock then follows the engine
    // clock alone.
    CDirectSound* device = m_DeviceHeld ? GetDirectSound() : nullptr;
    m_Mixer = device ? device->GetMixer() : nullptr;
    m_Sound = m_Mixer ? m_Stream->GetSound(m_Mixer->OutputRate()) : nullptr;
    if (!m_Sound)
        return;
    m_Sound->SetGain(MovieGain(m_Volume));
    m_Started = true;  // the file has been read from: the next Play rewinds it
    // Sound is decoded ahead of the start position before the mixer can pull from it.
    m_Stream->FillSound(m_BaseMs + kSoundAheadMs);
    m_Mixer->AddSource(m_Sound, kMixerLineWave);
}

void QMovieDS::StopSound()
{
    // m_Sound is set only when m_Mixer is set, so the mixer is there to remove it from.
    if (m_Sound)
        m_Mixer->RemoveSource(m_Sound);
    m_Sound = nullptr;
    m_Mixer = nullptr;
}

std::int64_t QMovieDS::Clock() const
{
    if (!m_Playing)
        return m_BaseMs;
    const std::uint32_t now = ClockNowMs();
    std::int64_t played = 0;
    std::uint32_t tick = 0;
    // Once sound has played, the pictures follow it.
    if (m_Sound && m_Sound->PlayedAt(played, tick))
        return played + static_cast<std::uint32_t>(now - tick);
    return m_BaseMs + static_cast<std::uint32_t>(now - m_BaseTick);
}

int QMovieDS::GetPosition() { return m_Stream ? static_cast<int>(Clock()) : -1; }

int QMovieDS::GetDuration() { return m_Stream ? static_cast<int>(m_Stream->DurationMs()) : -1; }

bool QMovieDS::Seek(int ms)
{
    if (!m_Stream)
        return false;
    // Stop clears m_Playing, so the earlier state is kept here to resume afterwards.
    const bool playing = m_Playing;
    Stop();
    // If the seek fails, the movie stays stopped.
    if (!m_Stream->SeekMs(ms))
        return false;
    m_Pending = false;
    m_BaseMs = std::max(ms, 0);
    m_BaseTick = ClockNowMs();
    if (playing) {
        m_Playing = true;
        StartSound();
    }
    return true;
}

bool QMovieDS::SetVolume(int volume)
{
    if (!m_Stream)
        return false;
    m_Volume = std::clamp(volume, 0, 1000);
    if (m_Sound)
        m_Sound->SetGain(MovieGain(m_Volume));
    return true;
}

bool QMovieDS::TakeFrame()
{
    if (!m_Stream->NextFrame())
        return false;
    m_Started = true;
    m_Pending = true;
    // A frame at 1000 ms that lasts 33 ms ends at 1033; the end-of-movie wait and the drop test
    // use this time.
    m_EndMs = m_Stream->FrameTimeMs() + m_Stream->FrameDurationMs();
    return true;
}

bool QMovieDS::WaitUntil(std::int64_t ms)
{
    const std::int64_t wait = ms - Clock();
    if (wait <= 0)
        return true;
    // A frame due in 120 ms gets a 50 ms sleep and false here. Update then returns without drawing
    // and waits again on a later call.
    ClockSleepMs(static_cast<std::uint32_t>(std::min<std::int64_t>(wait, kMaxWaitMs)));
    return Clock() >= ms;
}

int QMovieDS::Update()
{
    if (!m_Screen || !m_Stream || !m_Playing)
        return 0;
    // Each call tops the sound up to kSoundAheadMs past the current movie time.
    m_Stream->FillSound(Clock() + kSoundAheadMs);
    // Frames whose time is already over are dropped, a few at a time.
    for (int dropped = 0;; ++dropped) {
        if (!m_Pending && !TakeFrame()) {
            // The end: the last frame stays for its own length.
            if (WaitUntil(m_EndMs))
                Stop();
            return 0;
        }
        // A frame ending at 1033 is dropped when the clock reads 1100, and one ending at 1133 is
        // kept. After kMaxDroppedFrames drops, the current frame is drawn even if it is late.
        if (dropped >= kMaxDroppedFrames || Clock() < m_EndMs)
            break;
        m_Pending = false;
    }
    // Until the frame is due, m_Pending stays true, so a later Update draws the same frame.
    if (!WaitUntil(m_Stream->FrameTimeMs()))
        return 0;
    DrawFrame();
    m_Pending = false;
    return 1;
}

void QMovieDS::DrawFrame()
{
    CDIBSurface32* target = GetCurrentDrawTarget();
    if (!target || !m_SurfaceMade)
        return;
    CDIBSurfaceImpl& pixels = *target->GetImpl();
    RECT clip{0, 0, pixels.GetWidth(), pixels.GetHeight()};
    // Drawing straight into the target needs the whole scaled picture inside it; a picture that
    // reaches past the edge goes through m_Frame and is clipped.
    const bool inside = m_Fit.x >= 0 && m_Fit.y >= 0 && m_Fit.x + m_Fit.w <= clip.right &&
                        m_Fit.y + m_Fit.h <= clip.bottom;
    if (m_Fit.mode != 0 && inside && pixels.GetPixels()) {
        // Scaled straight into place.
        m_Stream->DrawFrame(pixels.GetLine(m_Fit.y) + m_Fit.x, pixels.GetPitch() / 4, m_Fit.w, m_Fit.h);
        return;
    }
    CDIBSurfaceImpl& frame = *m_Frame.GetImpl();
    // m_Frame's own width serves as its stride.
    if (!m_Stream->DrawFrame(frame.GetPixels(), frame.GetWidth(), frame.GetWidth(), frame.GetHeight()))
        return;
    // Mode 0 copies only the visible part of the movie; the other modes copy the whole frame,
    // clipped to the target.
    const RECT* source = m_Fit.mode == 0 ? &m_Fit.source : nullptr;
    pixels.BlitOpaque(&m_Frame, m_Fit.x, m_Fit.y, source, nullptr, &clip);
}
