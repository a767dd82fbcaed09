/*
 * Plays a PCM reader's data through a looping ring buffer. Load opens the reader. Play either
 * starts a worker thread or, while stepping is on, runs the start on the caller and puts the
 * stream in the list that StepWorkers turns. Both paths share BeginPlayback (create the buffer,
 * seek to the start position, fill 7/8, play), then repeated Turn calls that refill behind the
 * mixer's write cursor, then FinishPlayback. Two counters, m_Delivered for data and m_Written for
 * data plus silence, let Turn find the end and let GetCurrentPos turn the cursors into
 * milliseconds.
 */
#include "sound/stream/StreamSound.h"

#include <algorithm>
#include <vector>

#include "foundation/log/ErrorLog.h"
#include "foundation/runtime/MulDiv.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "sound/device/DirectSound.h"

namespace {

// A turn in which the write cursor did not move sleeps this long before the next one; a stepped
// run never sleeps.
constexpr std::uint32_t kTurnWaitMs = 50;
// How often Play looks at its thread's end while the worker fills the buffer first.
constexpr std::uint32_t kStartLookMs = 20;

// State shared by every stream: the flag each Play reads, and, under g_SteppedLock, the list of
// streams whose turns StepWorkers runs.
std::atomic<bool> g_Stepping {false};
std::mutex g_SteppedLock;
std::vector<CStreamSound*> g_SteppedStreams;

// Removes every entry for the stream, so later StepWorkers calls no longer visit it.
void ForgetStepped(CStreamSound* stream)
{
    std::lock_guard lock(g_SteppedLock);
    g_SteppedStreams.erase(std::remove(g_SteppedStreams.begin(), g_SteppedStreams.end(), stream),
                           g_SteppedStreams.end());
}

}  // namespace

CStreamSound::CStreamSound() : m_Factory(new CPCMReaderFactory), m_Device(AcquireDirectSound()) {}

CStreamSound::~CStreamSound()
{
    // Stop and the worker's stop come first, so no run still uses the buffer, helper and reader
    // when they are released; the helper goes before the reader it borrows.
    Stop();
    m_Worker.Stop();
    ForgetStepped(this);
    m_Buffer.reset();
    m_Helper.reset();
    m_Reader.reset();
    ReleaseDirectSound();
}

void CStreamSound::SetWorkerStepping(bool on)
{
    g_Stepping.store(on);
}

void CStreamSound::StepWorkers()
{
    // The list is copied so the lock is not held while turns run; ForgetStepped takes the same
    // non-recursive mutex and would block on it.
    std::vector<CStreamSound*> streams;
    {
        std::lock_guard lock(g_SteppedLock);
        streams = g_SteppedStreams;
    }
    for (CStreamSound* stream : streams) {
        // A stream whose turn reports the end is finished, marked not running and dropped, the
        // same steps ThreadProc takes after its loop.
        if (stream->m_SteppedRunning && !stream->Turn()) {
            stream->FinishPlayback();
            stream->m_SteppedRunning = false;
            ForgetStepped(stream);
        }
    }
}

// Returns 2 with no name, 3 when the factory gives no reader, else 0; Close first releases any
// buffer and reader and stops any worker.
int CStreamSound::OpenReader()
{
    if (m_FileName.empty())
        return 2;
    Close();
    m_Reader.reset(m_Factory->CreateReader(m_FileName));
    if (!m_Reader)
        return 3;
    m_Reader->SetLoop(m_Loop);
    m_Reader->SetLoopRange(m_LoopStart, m_LoopEnd);
    const std::uint32_t length = m_Reader->GetPCMLength();
    // Storing -2 for a zero length keeps the modulo in GetCurrentPos from dividing by zero.
    m_PCMLength = length == 0 ? -2 : length;
    m_Length = m_Reader->GetLength();
    m_Delivered = 0;
    m_Written = 0;
    m_Loaded = true;
    m_ReaderUnplayed = true;
    return 0;
}

bool CStreamSound::Load(const std::string& name, bool loop)
{
    // Loop and name are set after Close and before OpenReader, which reads both.
    Close();
    m_Loop = loop;
    m_FileName = name;
    if (OpenReader() == 0)
        return true;
    m_Loaded = false;
    return false;
}

bool CStreamSound::Play()
{
    if (!m_Loaded)
        return false;
    // The reader the load opened plays as it is: opened again, the file would be probed and its
    // length counted again (seconds for a long or hostile file).
    if (m_ReaderUnplayed && m_Reader) {
        m_Reader->SetLoop(m_Loop);
        m_Reader->SetLoopRange(m_LoopStart, m_LoopEnd);
    } else {
        // Any later play, or one after the factory changed, opens a fresh reader; its Close also
        // stops a running worker and drops the old buffer.
        OpenReader();
    }
    m_ReaderUnplayed = false;
    m_Ended = false;
    if (g_Stepping.load()) {
        if (BeginPlayback()) {
            m_SteppedRunning = true;
            std::lock_guard lock(g_SteppedLock);
            g_SteppedStreams.push_back(this);
        }
        return true;
    }
    {
        // Cleared before the worker starts, so a signal left from an earlier run cannot end the
        // wait below.
        std::lock_guard lock(m_StartLock);
        m_StartSignalled = false;
    }
    if (m_Worker.Start() != 0)
        return false;
    // The first fill can take long (a file of thousands of short links makes a decoder for
    // each): meanwhile the calling thread's end is looked at, and at an end the worker is
    // stopped (its reader stops with it) and the stream stays silent.
    std::unique_lock lock(m_StartLock);
    // Each pass drops the lock while asking about the thread's end, then waits up to kStartLookMs
    // for SignalStarted, which BeginPlayback calls on each of its paths.
    for (;;) {
        lock.unlock();
        const bool ended = IsThreadEndAsked();
        lock.lock();
        if (ended)
            break;
        if (m_StartSignal.wait_for(lock, std::chrono::milliseconds(kStartLookMs), [this] { return m_StartSignalled; }))
            return true;
    }
    lock.unlock();
    m_Worker.Stop();
    return false;
}

bool CStreamSound::Stop()
{
    if (!m_Loaded)
        return false;
    // exchange clears the flag in one step, so a stepped run is finished once even if StepWorkers
    // has already ended it.
    if (m_SteppedRunning.exchange(false)) {
        ForgetStepped(this);
        FinishPlayback();
    }
    m_Worker.Stop();
    return true;
}

bool CStreamSound::StopWithFade()
{
    // The fade is asked of the buffer before Stop stops it.
    if (m_Buffer)
        m_Buffer->StopWithFade();
    return Stop();
}

void CStreamSound::SignalStarted()
{
    std::lock_guard lock(m_StartLock);
    m_StartSignalled = true;
    m_StartSignal.notify_all();
}

void CStreamSound::WaitTurn(std::uint32_t ms)
{
    // Stepped runs skip the wait: each StepWorkers call is one turn.
    if (!m_SteppedRunning)
        m_Worker.Wait(ms);
}

void CStreamSound::ThreadProc()
{
    if (!BeginPlayback())
        return;
    // Turns go on until the worker is asked to stop or Turn reports the end.
    while (m_Worker.IsValid() && Turn()) {
    }
    FinishPlayback();
}

int CStreamSound::CreateStreamBuffer()
{
    m_Helper = std::make_unique<rvStreamSoundHelper>(m_Device, m_Reader.get());
    m_Buffer = m_Helper->CreateDirectSoundBuffer(m_BufferSeconds);
    if (!m_Buffer)
        return 2;
    // The volume is applied under the lock, as the stream lock also guards the buffer.
    CCriticalLockGuard guard(m_Lock);
    m_Buffer->SetVolume(m_Volume);
    return 0;
}

bool CStreamSound::BeginPlayback()
{
    if (!m_Loaded || !m_Reader) {
        SignalStarted();
        return false;
    }
    if (CreateStreamBuffer() != 0) {
        m_Loaded = false;
        SignalStarted();
        return false;
    }
    const std::uint32_t startBytes = m_Reader->MillisecondsToBytes(static_cast<std::uint32_t>(std::max(m_StartPos, 0)));
    // Play cursor and last write cursor start at 0 to match the helper's write position after
    // Reset, so Refill's first advance is measured from the start.
    m_Buffer->SetPlayCursor(0);
    m_LastWriteCursor = 0;
    m_DataEnded = false;
    {
        CCriticalLockGuard guard(m_Lock);
        const std::uint32_t align = std::max<std::uint16_t>(m_Buffer->Format().nBlockAlign, 1);
        // The first fill is 7/8 of the buffer in whole frames: a 705600-byte buffer with block
        // align 4 gives 705600 / 8 * 7 = 617400, already a multiple of 4.
        const std::uint32_t first = m_Helper->GetBufferSize() / 8 * 7 / align * align;
        m_Helper->Reset(startBytes);
        std::uint32_t delivered = m_Helper->UpdateDirectSound(first);
        // A short first read leaves its shortfall carried in the helper; the call with 0 tries to
        // write just that carry.
        if (delivered != first)
            delivered += m_Helper->UpdateDirectSound(0);
        m_Delivered = delivered;
        m_Written = delivered;
    }
    // Play returns only once the buffer sounds, so what the caller renders next is the stream.
    m_Buffer->Play(true);
    SignalStarted();
    return true;
}

std::uint32_t CStreamSound::UnplayedBytes(std::uint32_t play, bool& equal) const
{
    const std::uint32_t write = m_Helper->GetWritePos();
    equal = write == play;
    // The gap wraps around the ring: size 1000, write 100 and play 900 give 1000 + 100 - 900 = 200
    // bytes; callers decide what equal cursors mean.
    return write >= play ? write - play : m_Helper->GetBufferSize() + write - play;
}

CStreamSound::TurnResult CStreamSound::Refill(bool& moved)
{
    std::uint32_t play = 0, write = 0;
    m_Buffer->GetCursors(play, write);
    moved = write != m_LastWriteCursor;
    if (moved) {
        const std::uint32_t size = m_Helper->GetBufferSize();
        // The bytes the mixer's write cursor advanced since the last turn are the bytes to refill,
        // wrapping at the buffer's size; the amount is then cut so the writer does not cross the
        // play cursor.
        std::uint32_t b = write >= m_LastWriteCursor ? write - m_LastWriteCursor : size + write - m_LastWriteCursor;
        const std::uint32_t at = m_Helper->GetWritePos();
        if (at < play && at + b > play)
            b = play - at;
        m_LastWriteCursor = write;
        if (!m_DataEnded) {
            const std::uint32_t n = m_Helper->UpdateDirectSound(b);
            m_Delivered += n;
            m_Written += n;
            // A read of 0 bytes on a non-looping stream marks the data's end; the carry still owed
            // is then paid in silence.
            if (n == 0 && !m_Loop) {
                m_DataEnded = true;
                m_Written += m_Helper->WriteSilence(0);  // what was owed
            }
        } else {
            // After the end every advance is silence, counted in m_Written only, so m_Written
            // moves ahead of m_Delivered.
            m_Written += m_Helper->WriteSilence(b);
        }
    }
    return m_DataEnded ? TurnResult::Ended : TurnResult::More;
}

bool CStreamSound::Turn()
{
    bool moved = false;
    TurnResult result;
    {
        CCriticalLockGuard guard(m_Lock);
        result = Refill(moved);
    }
    if (result == TurnResult::Ended) {
        // Ended once the play cursor has passed the last byte of data.
        std::uint32_t play = 0, write = 0;
        m_Buffer->GetCursors(play, write);
        bool equal = false;
        const std::uint32_t unplayed = UnplayedBytes(play, equal);
        // Delivered 5000, written 6000 (1000 of silence) and 800 unplayed give played 5200 >=
        // 5000, so the turn reports the end.
        const std::uint32_t played = m_Written - (equal ? 0 : unplayed);
        if (played >= m_Delivered)
            return false;
    }
    if (!moved)
        WaitTurn(kTurnWaitMs);  // outside the lock
    return true;
}

void CStreamSound::FinishPlayback()
{
    if (m_Buffer)
        m_Buffer->Stop();
    m_Ended = true;
}

bool CStreamSound::IsPlay()
{
    return m_Buffer && !m_Ended && GetCurrentPos() >= 0;
}

int CStreamSound::GetFrequency()
{
    return m_Buffer ? static_cast<int>(m_Buffer->GetFrequency()) : -1;
}

int CStreamSound::SetFrequency(int)
{
    return m_Buffer ? 2 : 1;  // the stream buffer has no frequency control
}

int CStreamSound::GetLength()
{
    return m_Reader ? m_Length : 0;
}

int CStreamSound::GetVolume()
{
    // Without a buffer, the last volume set is returned; CreateStreamBuffer applies it to the next
    // buffer.
    return m_Buffer ? m_Buffer->GetVolume() : m_Volume.load();
}

int CStreamSound::SetVolume(int volume)
{
    m_Volume = volume;
    // 1 with no buffer, 2 when the buffer refuses, else 0; the value is kept in every case.
    if (!m_Buffer)
        return 1;
    return m_Buffer->SetVolume(volume) ? 0 : 2;
}

int CStreamSound::GetCurrentPos()
{
    // Position = (start bytes + played bytes) modulo the PCM length, over the byte rate: start
    // 1000 ms at 176400 bytes/s is 176400 bytes, plus 352800 played is 529200, which is 3000 ms.
    const WAVEFORMATEX* format = GetFormat();
    if (!m_Buffer || !m_Helper || !format || format->nAvgBytesPerSec == 0)
        return m_StartPos;
    std::uint32_t play = 0, write = 0;
    m_Buffer->GetCursors(play, write);
    bool equal = false;
    std::uint32_t unplayed = UnplayedBytes(play, equal);
    // Equal cursors give the start position while the run has not ended, and count as nothing
    // unplayed once it has.
    if (equal) {
        if (!m_Ended)
            return m_StartPos;
        unplayed = 0;
    }
    std::uint32_t played = m_Written - unplayed;
    // After the data's end, trailing silence is not counted, so the position stops at the data's
    // end.
    if (m_DataEnded)
        played = std::min<std::uint32_t>(played, m_Delivered);
    const std::uint32_t start = m_Reader->MillisecondsToBytes(static_cast<std::uint32_t>(std::max(m_StartPos, 0)));
    // The modulo keeps a looping run's position inside the file.
    const std::uint32_t p = (start + played) % static_cast<std::uint32_t>(m_PCMLength);
    return MulDiv(p, 1000, format->nAvgBytesPerSec);
}

const WAVEFORMATEX* CStreamSound::GetFormat()
{
    return m_Reader ? m_Reader->GetFormat() : nullptr;
}

int CStreamSound::Close()
{
    Stop();
    m_Worker.Stop();  // also a worker that ended by itself at its start
    m_Buffer.reset();
    m_Helper.reset();
    m_Reader.reset();
    m_ReaderUnplayed = false;
    m_Ended = false;
    m_Loaded = false;
    return 0;
}

void CStreamSound::SetReaderFactory(const CRingPtr<CPCMReaderFactory>& factory)
{
    m_Factory = factory;
    m_ReaderUnplayed = false;  // the next play opens the file with this factory's readers
}

CRingPtr<CPCMReaderFactory> CStreamSound::GetReaderFactory()
{
    return m_Factory;
}

int CStreamSound::SetStartPos(int ms)
{
    // Takes effect at the next BeginPlayback; GetCurrentPos also counts from it.
    m_StartPos = ms;
    return ms;
}

void CStreamSound::SetLoop(bool loop)
{
    // Under the lock because the worker reads from the reader inside Refill.
    CCriticalLockGuard guard(m_Lock);
    m_Loop = loop;
    if (m_Reader)
        m_Reader->SetLoop(loop);
}

void CStreamSound::SetLoopRange(std::int32_t startFrame, std::int32_t endFrame)
{
    // Only stored; the reader gets the range at the next OpenReader or Play.
    m_LoopStart = startFrame;
    m_LoopEnd = endFrame;
}
