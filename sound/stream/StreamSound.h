#pragma once
// A sound streamed from its PCM reader through a 4-second ring buffer that a worker thread
// refills just behind the mixer's write cursor while the buffer plays looping. Looping
// inside the file (whole file or loop range) is the reader's work.
//
// When the reader's data ends on a stream that does not loop, the worker writes silence
// behind it and stops the buffer once the play cursor has passed the end of the data.
//
// Threads: the primary thread calls every operation; each playing stream has a worker from
// Play until the end of its data or Stop. The stream lock guards the reader and the buffer
// writer; the worker never waits while holding it.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "foundation/runtime/CriticalLock.h"
#include "foundation/threads/WorkerThread.h"
#include "sound/stream/PlayableSound.h"
#include "sound/stream/StreamSoundHelper.h"

class CDirectSound;

class CStreamSound : public virtual CPlayableSound {
public:
    CStreamSound();
    ~CStreamSound() override;
    CStreamSound(const CStreamSound&) = delete;
    CStreamSound& operator=(const CStreamSound&) = delete;

    bool Load(const std::string& name, bool loop) override;
    // Starts from the start position; returns once the worker has filled 7/8 of the buffer,
    // or false when the calling thread's end is asked first (platform/runtime/ThreadEndCheck.h:
    // the worker is stopped, and the stream is silent).
    bool Play() override;
    // Stops the worker and waits for it; the stream stays loaded.
    bool Stop() override;
    bool StopWithFade() override;
    bool IsPlay() override;
    int GetFrequency() override;
    int SetFrequency(int hz) override;
    int GetLength() override;
    int GetVolume() override;
    int SetVolume(int volume) override;
    int GetCurrentPos() override;
    const WAVEFORMATEX* GetFormat() override;
    int Close() override;
    void SetReaderFactory(const CRingPtr<CPCMReaderFactory>& factory) override;
    CRingPtr<CPCMReaderFactory> GetReaderFactory() override;
    int SetStartPos(int ms) override;
    int GetStartPos() override { return m_StartPos; }
    void SetLoop(bool loop) override;
    bool IsLoop() override { return m_Loop; }
    void SetLoopRange(std::int32_t startFrame, std::int32_t endFrame) override;

    // The worker's body (on the worker thread).
    void ThreadProc();

    // Tests: while stepping is on, Play runs the worker's start on the calling thread and
    // StepWorkers runs one turn of every playing stream's worker (its waits return at once).
    static void SetWorkerStepping(bool on);
    static void StepWorkers();

private:
    struct ReaderRelease {
        void operator()(CPCMReader* reader) const { reader->Release(); }
    };
    class Worker : public CWorkerThread {
    public:
        explicit Worker(CStreamSound& owner) : m_Owner(owner) {}
        ~Worker() override { Stop(); }
        void ThreadProc() override { m_Owner.ThreadProc(); }

    private:
        CStreamSound& m_Owner;
    };
    enum class TurnResult { More, Ended };

    int OpenReader();
    int CreateStreamBuffer();
    // The worker's start (buffer, first fill, play) and its turns; false when it has ended.
    bool BeginPlayback();
    bool Turn();
    void FinishPlayback();
    void WaitTurn(std::uint32_t ms);
    void SignalStarted();
    // Writes behind the write cursor's advance; moved is false when it has not moved.
    TurnResult Refill(bool& moved);
    // Bytes between the play cursor and the writer's write position.
    std::uint32_t UnplayedBytes(std::uint32_t play, bool& equal) const;

    bool m_Loop = true;
    std::atomic<bool> m_Loaded {false};
    bool m_ReaderUnplayed = false;  // the reader was opened and nothing has played from it yet
    std::atomic<bool> m_Ended {false};
    std::int32_t m_LoopStart = 0;
    std::int32_t m_LoopEnd = 0;
    int m_StartPos = 0;

    std::mutex m_StartLock;          // the play-start event
    std::condition_variable m_StartSignal;
    bool m_StartSignalled = false;

    CRingPtr<CPCMReaderFactory> m_Factory;
    std::unique_ptr<CPCMReader, ReaderRelease> m_Reader;
    std::string m_FileName;
    CCriticalLock m_Lock;
    std::atomic<int> m_Volume {0};
    CDirectSound* m_Device;
    const std::uint32_t m_BufferSeconds = 4;
    std::unique_ptr<rvStreamSoundHelper> m_Helper;
    std::shared_ptr<SoundBuffer> m_Buffer;
    std::uint32_t m_LastWriteCursor = 0;
    std::atomic<std::uint32_t> m_Delivered {0};   // bytes of data written since the start
    std::atomic<std::uint32_t> m_Written {0};     // bytes the write position moved on (data and silence)
    std::atomic<bool> m_DataEnded {false};
    std::int64_t m_PCMLength = 0;                 // -2 when the reader reports 0
    int m_Length = 0;                             // ms, the reader's (kept: the worker uses the reader)
    std::atomic<bool> m_SteppedRunning {false};
    Worker m_Worker {*this};
};
