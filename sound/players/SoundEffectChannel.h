#pragma once
// One sound effect: whole-sound buffers of one file and the rules that decide what a new
// request does. A single-buffer effect never sounds twice at once (requests wait in a queue
// of limited length, or are dropped); a multi-buffer effect starts an overlapping copy, at
// most one per "minimum interval" frames, and frees the stopped copies but one, which keeps
// the data loaded. A fade-out gives each sounding buffer a fader of its own, which goes when
// its buffer goes. Primary thread.
#include <memory>
#include <string>
#include <vector>

#include "sound/device/Sound.h"
#include "sound/mixer/VolumeFader.h"

class QSoundEffectChannel {
public:
    explicit QSoundEffectChannel(std::string fileName);
    // Stops, then frees the buffers with their faders.
    ~QSoundEffectChannel();
    QSoundEffectChannel(const QSoundEffectChannel&) = delete;
    QSoundEffectChannel& operator=(const QSoundEffectChannel&) = delete;

    // After the definition is read: loads the first buffer unless preloading is off, and lets
    // the first request pass the minimum interval.
    void Prepare();
    void Play(bool loop);
    // Every buffer stops (with its pre-fade volume back); fading, looping and the queued-loop
    // mark are cleared. The queued count stays.
    void Stop();
    // Stop, and the waiting requests are dropped too, so none starts afterwards.
    void StopAndEmptyQueue();
    // Negative ms: the effect's fade time.
    void FadeOut(int ms);
    bool IsSounding() const;
    // Once per frame.
    void Update();
    // Looping asked since the last stop, and no fade-out running.
    bool CountsAsPlaying() const { return m_Looping && !m_Fading; }

    const std::string& GetFileName() const { return m_FileName; }
    std::size_t GetBufferCount() const { return m_Buffers.size(); }

    // Settings from the definition.
    bool m_SingleBuffer = false;   // "#SEE"
    int m_QueueLimit = 0;          // "#SES": below 0 no limit
    bool m_Preload = true;         // cleared by "#SEP"
    int m_MinInterval = 1;         // "#SEM": frames between starts of copies
    int m_FadeTime = 2000;         // "#SET": ms
    int m_Group = -1;              // "#SEG": -1 none

private:
    struct Buffer {
        std::unique_ptr<CSound> sound;
        std::unique_ptr<CVolumeFader> fader;   // while a fade-out runs; goes before the sound

        // Drops the fader, which puts the sound's pre-fade volume back.
        void EndFade() { fader.reset(); }
    };

    // The first buffer, when the file name is set and none is loaded; a failed load silences
    // the effect for good (the file name is emptied).
    void LoadFirstBuffer();
    // Stopped buffers go (with their faders), but one buffer always stays.
    void FreeStoppedBuffers();
    // Starts a buffer from the beginning at its pre-fade volume.
    static void Start(Buffer& buffer, bool loop);

    std::string m_FileName;
    std::vector<Buffer> m_Buffers;
    bool m_Looping = false;
    int m_QueuedCount = 0;
    bool m_QueuedLoop = false;
    int m_FramesSinceStart = 1;
    bool m_Fading = false;
};
