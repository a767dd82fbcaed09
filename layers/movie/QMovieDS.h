#pragma once
// The movie player: decodes the file with the platform's media libraries, plays its sound
// track through the sound device's mixer and draws each frame when it is due into the drawing
// target, scaled by the fit mode. The frame loop does not wait for its frame while a movie
// plays, so Update waits (on the engine clock) until the next frame's time and drops frames
// that are already over. The movie's time is the sound played, and the movie's own time on
// the engine clock where there is no sound (or before it has started).
#include <cstdint>
#include <memory>

#include "graphics/surface/DIBSurface32.h"
#include "layers/movie/IMoviePlayer.h"
#include "layers/movie/MovieFit.h"

class MovieSound;
class MovieStream;
class SoundMixer;

class QMovieDS : public IMoviePlayer {
public:
    QMovieDS();
    ~QMovieDS() override;

    void SetOutput(CDirectDraw* screen, CMainObject* main) override;
    bool Open(const std::string& file, int fitMode) override;
    bool Close() override;
    bool Play() override;
    bool Stop() override;
    bool IsPlaying() override { return m_Playing; }
    int GetPosition() override;
    bool Seek(int ms) override;
    int GetDuration() override;
    void GetRect(RECT& out) override { out = m_Fit.screen; }
    bool SetVolume(int volume) override;
    int GetVolume() override { return m_Opened ? m_Volume : -1; }
    int Update() override;
    void SetSkipTest(std::function<bool()> skipAsked) override { m_SkipAsked = std::move(skipAsked); }

    // Longest single wait of Update, milliseconds: the frame loop stays responsive to input.
    static constexpr int kMaxWaitMs = 50;
    // Frames Update drops at most to catch up before it draws.
    static constexpr int kMaxDroppedFrames = 8;
    // How far ahead of the movie's time its sound is decoded, milliseconds.
    static constexpr int kSoundAheadMs = 500;

private:
    // The movie's time in milliseconds.
    std::int64_t Clock() const;
    // Decodes the next frame to show; false at the end of the video.
    bool TakeFrame();
    // Waits until the clock reaches ms, at most kMaxWaitMs; true when it has.
    bool WaitUntil(std::int64_t ms);
    void DrawFrame();
    // The sound track into the sound device's mixer, and out of it.
    void StartSound();
    void StopSound();

    CDirectDraw* m_Screen = nullptr;
    CMainObject* m_Main = nullptr;
    std::unique_ptr<MovieStream> m_Stream;
    CDIBSurface32 m_Frame;  // the frame at its drawn size when it cannot go straight to the target
    QMovieFit m_Fit;
    bool m_Opened = false;
    bool m_Playing = false;
    bool m_SurfaceMade = false;
    bool m_Pending = false;      // a decoded frame waits to be drawn
    bool m_Started = false;      // frames were decoded since the open or the last rewind
    std::int64_t m_EndMs = 0;    // where the last decoded frame ends
    std::int64_t m_BaseMs = 0;   // the movie time at m_BaseTick
    std::uint32_t m_BaseTick = 0;
    int m_Volume = 1000;
    MovieSound* m_Sound = nullptr;    // the stream's sound track while it is in the mixer
    SoundMixer* m_Mixer = nullptr;
    bool m_DeviceHeld = false;        // a use of the sound device is held while a movie is open
    std::function<bool()> m_SkipAsked;
    bool m_Skipped = false;           // the skip test said yes while the open waited
};
