#pragma once
// A streamed sound behind the sound-player interface, so the music player drives streamed
// music like static sounds and MIDI: play, stop (the mixer fades the last 25 ms out), pause
// and resume at the paused position, loop, seek, volume, and the end of a non-looping piece
// noticed when IsPlay is asked. The channel keeps the playing and paused state itself,
// because a stream can only be stopped and started again from a start position.
// Primary thread only.
#include <memory>
#include <string>

#include "sound/device/SoundPlayer.h"
#include "sound/stream/PlayableSound.h"

class CSoundChannel : public ISoundPlayer {
public:
    CSoundChannel();
    ~CSoundChannel() override;
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    // 0 when the stream loaded the file, else 1 (the name is kept either way).
    int Open(const char* name) override;
    int Close() override;
    // 0 started, 1 the stream did not start, 2 no name.
    int Play() override;
    // 99 when not paused.
    int Replay() override;
    int Stop() override;
    // 99 when not playing or already paused.
    int Pause() override;
    bool IsPlay() override;
    bool IsLoopPlay() override { return m_Loop; }
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override { return m_Stream->GetLength(); }
    int SetVolume(int volume) override;
    int GetVolume() override { return m_Stream->GetVolume(); }

    virtual bool IsPause() { return m_Paused; }
    virtual void SetReaderFactory(const CRingPtr<CPCMReaderFactory>& factory);
    virtual CRingPtr<CPCMReaderFactory> GetReaderFactory() { return m_Factory; }

    // The stream (the music player sets its loop range).
    CPlayableSound& GetStream() { return *m_Stream; }
    // The name Open was given.
    const std::string& GetFileName() const { return m_FileName; }

private:
    // Starts the stream from its start position with the kept volume.
    bool StartStream();

    std::unique_ptr<CPlayableSound> m_Stream;
    CRingPtr<CPCMReaderFactory> m_Factory;
    std::string m_FileName;
    bool m_Loop = false;
    bool m_Playing = false;
    bool m_Paused = false;
    int m_PausedPos = 0;
    int m_Volume = 0;
};
